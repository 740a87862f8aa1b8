// Opening a window talks to the display server and waits for its answers;
// a server that stops answering part way (after it answered the first
// connection) would keep us waiting for ever, with no way back out of Xlib.
// Past the deadline the process says so on one line and exits with status 2,
// as for any display that cannot be opened.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace linetrail::host {

class OpenDeadline {
  public:
    // `message` is the line written (with "linetrail: " before it) if the
    // deadline passes before the destructor runs.
    OpenDeadline(std::chrono::milliseconds timeout, std::string message);
    OpenDeadline(const OpenDeadline&) = delete;
    OpenDeadline& operator=(const OpenDeadline&) = delete;
    ~OpenDeadline();

  private:
    std::mutex mutex_;
    std::condition_variable met_;
    bool done_ = false;
    std::string line_;
    std::thread watcher_;
};

}  // namespace linetrail::host
