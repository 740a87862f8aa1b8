// The Windows build run under Wine, in a prefix of the tests' own made once
// by the suite's fixture, with no display (headless runs need none) and
// Wine's own diagnostics silenced, so what the program says is all there is.
// The build defines LINETRAIL_WINDOWS_BINARY and LINETRAIL_WINEPREFIX.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

#ifndef LINETRAIL_WINDOWS_BINARY
#error "the test target defines LINETRAIL_WINDOWS_BINARY as the path of the Windows program"
#endif

namespace linetrail::test_support {

inline ProcessOptions wine_options() {
    ProcessOptions options;
    options.added_environment = {{"WINEPREFIX", LINETRAIL_WINEPREFIX},
                                 {"WINEDEBUG", "-all"},
                                 {"WINEDLLOVERRIDES", "mscoree=;mshtml="}};
    options.removed_environment = {"DISPLAY", "WAYLAND_DISPLAY"};
    return options;
}

// Whether the fixture could make the prefix: where Wine cannot start, the
// tests that need it are skipped.
inline bool wine_is_ready() {
    return std::filesystem::exists(std::filesystem::path(LINETRAIL_WINEPREFIX) / "system.reg");
}

// Runs the Windows program with `arguments` to its end, killing it after
// `time_out`: Wine starts slowly on a busy machine.
inline RunResult run_windows_linetrail(const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds time_out = std::chrono::minutes(3)) {
    std::vector<std::string> words{"wine", LINETRAIL_WINDOWS_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_to_end(words, wine_options(), time_out);
}

// What a Windows program wrote, its line ends as Linux writes them.
inline std::string without_carriage_returns(std::string text) {
    std::erase(text, '\r');
    return text;
}

}  // namespace linetrail::test_support

#define LINETRAIL_SKIP_WITHOUT_WINE() \
    if (!::linetrail::test_support::wine_is_ready()) GTEST_SKIP() << "Wine could not start here"
