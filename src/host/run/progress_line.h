// The one line a long headless run shows on a terminal while it lasts: a bar,
// the steps done, the steps a second and the time left. It shows up only once
// the run has taken long enough to wait for, and goes again at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace linetrail::host {

// The text of the line (no control characters): `done` of `total` steps
// after `elapsed`.
std::string progress_text(std::uint32_t done, std::uint32_t total, std::chrono::nanoseconds elapsed);

class ProgressLine {
  public:
    using Clock = std::chrono::steady_clock;
    // Nothing is shown for a run that is over sooner than this.
    static constexpr std::chrono::milliseconds kQuietStart{500};
    // The line is written again at most this often.
    static constexpr std::chrono::milliseconds kRefreshPeriod{100};

    // A run of `total` steps, shown on `fd` (a terminal), starting now.
    ProgressLine(std::uint32_t total, int fd, Clock::time_point start = Clock::now());
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { clear(); }

    // `done` steps are done at `now`.
    void update(std::uint32_t done, Clock::time_point now = Clock::now());
    // Takes the line off the terminal, if it is on it.
    void clear();
    bool shown() const { return shown_; }

  private:
    void write_out(const std::string& bytes);

    std::uint32_t total_;
    int fd_;
    Clock::time_point start_;
    Clock::time_point next_refresh_;
    bool shown_ = false;
};

}  // namespace linetrail::host
