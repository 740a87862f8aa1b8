// Programs the tests start: `linetrail` itself and the tools around it
// (Xvfb, xdotool, xwd, tmux, DOSBox). Each runs in a process group of its
// own with stdin from /dev/null, its output in a log file or captured, and
// is ended with its whole group when its owner goes away; the kernel kills
// it should the test process die first. A failing test leaves nothing
// running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace linetrail::test_support {

using Environment = std::map<std::string, std::string>;

struct ProcessOptions {
    // Set in the child's environment, replacing variables of the same name.
    Environment added_environment;
    // Left out of the child's environment.
    std::vector<std::string> removed_environment;
    // False: the child gets `added_environment` alone, nothing of ours.
    bool inherit_environment = true;
    // Standard output and error, appended to this file; when empty both are
    // captured (see ChildProcess::output and errors).
    std::string log_file;
    // A file the child gets as descriptor 3 (for Xvfb's -displayfd).
    std::string descriptor_3_file;
};

class ChildProcess {
  public:
    // Starts `arguments[0]`, looked up in the PATH the child gets. Throws
    // std::runtime_error when it cannot be started.
    explicit ChildProcess(const std::vector<std::string>& arguments, const ProcessOptions& options = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    // Its exit status once it has ended (128 + the signal when a signal
    // ended it); nullopt while it runs.
    std::optional<int> poll();
    // Waits up to `time_out` for it to end; nullopt if it is still running.
    std::optional<int> wait_for(std::chrono::milliseconds time_out);
    // Sends a signal to the program alone, not its group.
    void send_signal(int signal_number);
    // Waits until it has a handler for `signal_number`; false when it has
    // none after `time_out`, or has ended.
    bool wait_until_catching(int signal_number, std::chrono::milliseconds time_out);
    // Ends the whole process group: SIGTERM, then SIGKILL if it lingers.
    void terminate();

    // What it has written so far to standard output and to standard error,
    // when they are captured.
    std::string output() const;
    std::string errors() const;

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    int output_ = -1;
    int errors_ = -1;
};

struct RunResult {
    bool finished = false;  // false: killed at the time-out
    int exit_status = -1;   // 128 + the signal when a signal ended it
    std::string out;        // captured, unless a log file was given
    std::string err;
};

// Runs a program to its end, killing it (and its group) after `time_out`.
RunResult run_to_end(const std::vector<std::string>& arguments, const ProcessOptions& options = {},
                     std::chrono::milliseconds time_out = std::chrono::minutes(2));

// Whether `tool` is an executable on our PATH.
bool tool_exists(const std::string& tool);

}  // namespace linetrail::test_support
