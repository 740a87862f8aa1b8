// Programs the DOS tests start: the X server, DOSBox, xdotool and
// `linetrail`. Each runs in a process group of its own, with stdin from
// /dev/null and its output in a log file, and is ended with the whole group
// when its owner goes away; the kernel kills it should the test process die
// first. A failing test leaves nothing running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace linetrail::dos_test {

using Environment = std::map<std::string, std::string>;

class ChildProcess {
  public:
    struct Options {
        Environment environment;  // the child's whole environment
        std::string log_file;     // stdout and stderr; /dev/null when empty
        // A file the child gets as descriptor 3 (for Xvfb's -displayfd).
        std::string descriptor_3_file;
    };

    // Starts `arguments[0]`, looked up in the PATH of `options.environment`.
    // Throws std::runtime_error when it cannot be started.
    ChildProcess(const std::vector<std::string>& arguments, const Options& options);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Its exit status once it has exited normally; nullopt while it runs, or
    // -1 when a signal ended it.
    std::optional<int> poll();
    // Waits up to `time_out` for it to exit; nullopt if it is still running.
    std::optional<int> wait_for(std::chrono::milliseconds time_out);
    // Ends the whole process group: SIGTERM, then SIGKILL if it lingers.
    void terminate();

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a program to its end; nullopt if it had not ended after `time_out`
// (it is killed then).
std::optional<int> run_to_end(const std::vector<std::string>& arguments, const ChildProcess::Options& options,
                              std::chrono::milliseconds time_out);

// Polls `condition` every few milliseconds until it holds or `time_out`
// passes; the result is the last answer.
template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds time_out);

}  // namespace linetrail::dos_test

#include "child_process_wait.h"
