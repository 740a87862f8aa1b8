// Running the real program and the tools around it (tmux, Xvfb, xdotool)
// from tests: start, wait on conditions with generous time-outs, and always
// clean up what was started.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace linetrail::testing_support {

using namespace std::chrono_literals;

// Whether `tool` is an executable on PATH.
bool tool_exists(const std::string& tool);

// Runs `argv` to the end, with standard output captured (and standard error
// too, after it, when `errors` is given); nullopt when it could not be
// started. `exit_status` gets its status (128 + signal when killed).
std::optional<std::string> run_tool(const std::vector<std::string>& argv, int* exit_status = nullptr,
                                    std::string* errors = nullptr);

// Polls `condition` until it holds or `timeout` has passed.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds poll = 50ms);

// A process we started and must not leave behind: the destructor kills it
// (SIGTERM, then SIGKILL) and reaps it.
class ChildProcess {
  public:
    // Starts `argv` with `environment` added to ours ("NAME=value" each).
    // Descriptors not marked close-on-exec stay open in the child.
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Its exit status (128 + signal when killed) once it has ended within
    // `timeout`; nullopt while it still runs.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
    void send_signal(int signal_number);

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A fresh directory under the system's temporary directory, removed with all
// its files by the destructor.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string read_file(const std::string& path);

}  // namespace linetrail::testing_support
