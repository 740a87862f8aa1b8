// The built `linetrail`, run the way a script on a machine with no desktop
// runs it: no graphical display in its environment, so a run that needs one
// must say so. The test target defines LINETRAIL_BINARY, the program's path.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

#ifndef LINETRAIL_BINARY
#error "the test target defines LINETRAIL_BINARY as the path of the built program"
#endif

namespace linetrail::test_support {

inline ProcessOptions without_a_desktop() {
    ProcessOptions options;
    options.removed_environment = {"DISPLAY", "WAYLAND_DISPLAY"};
    return options;
}

inline std::vector<std::string> linetrail_command(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{LINETRAIL_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

// Starts it with `arguments`, stdout and stderr captured.
inline std::unique_ptr<ChildProcess> start_linetrail(const std::vector<std::string>& arguments) {
    return std::make_unique<ChildProcess>(linetrail_command(arguments), without_a_desktop());
}

// Runs it with `arguments` to its end, killing it after `time_out`.
inline RunResult run_linetrail(const std::vector<std::string>& arguments,
                               std::chrono::milliseconds time_out = std::chrono::minutes(2)) {
    return run_to_end(linetrail_command(arguments), without_a_desktop(), time_out);
}

// Runs `/bin/sh -c script` to its end, with the program's path in
// $LINETRAIL: for runs that need a shell around them (ulimit, redirections,
// another user).
inline RunResult run_shell_with_linetrail(const std::string& script,
                                          std::chrono::milliseconds time_out = std::chrono::minutes(2)) {
    ProcessOptions options = without_a_desktop();
    options.added_environment["LINETRAIL"] = LINETRAIL_BINARY;
    return run_to_end({"/bin/sh", "-c", script}, options, time_out);
}

}  // namespace linetrail::test_support
