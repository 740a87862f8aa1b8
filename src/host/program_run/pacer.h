// Paces the machine in real time, for every host: the program never waits;
// the host does, before each step it runs. Above the frame rate it sleeps once a display frame: the steps due
// in a frame run as it starts, and the frame shows them at the next one.
// Below it, it sleeps until each step's own time. Either way the n-th step
// never runs before the frame holding n/N seconds, so the average pace is
// exact. It says when a frame is due for the front end.
#pragma once

#include <chrono>
#include <cstdint>

namespace linetrail::host {

// Real time as the pacer sees it; tests put a fake clock in its place.
class PacerClock {
  public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~PacerClock() = default;
    virtual time_point now() = 0;
    virtual void sleep_until(time_point when) = 0;
};

class Pacer {
  public:
    // About 60 frames a second, whatever the speed.
    static constexpr std::int64_t kFrameRate = 60;
    static constexpr std::chrono::nanoseconds kFramePeriod{1'000'000'000 / kFrameRate};
    // When the host falls this far behind (stopped, suspended, too slow), the
    // pace starts over from now rather than racing to make up the lost time.
    static constexpr std::chrono::nanoseconds kLargestLag{std::chrono::milliseconds(250)};

    // `steps_per_second` 0 runs as fast as the machine goes, never sleeping.
    // Real time starts counting now.
    Pacer(std::uint32_t steps_per_second, PacerClock& clock);

    // The status check of step `step` (1 for the first). Sleeps until the
    // display frame holding step/N seconds since the start has begun (until
    // step/N seconds exactly at N of 60 or fewer); true when a frame is due.
    bool pace(std::uint32_t step);

    // The same without sleeping, for a host that must give its thread back
    // instead (the page): true when step `step` may run now.
    bool may_run(std::uint32_t step);

    std::uint32_t steps_per_second() const { return steps_per_second_; }
    // From the next step on, `steps_per_second` (0: as fast as it goes),
    // counted from that step's time.
    void change_speed(std::uint32_t steps_per_second);
    // The pace counts again from the next step, due as soon as it is asked
    // about: after a pause the run goes on at its speed, never racing to
    // make up the time it stood still.
    void start_over() { restart_ = true; }

  private:
    // When `step` may run; the pace starts over from `now` first when it
    // has fallen more than kLargestLag behind.
    PacerClock::time_point wake_of(std::uint32_t step, PacerClock::time_point now);
    std::chrono::nanoseconds time_of_step(std::uint32_t step) const;
    static std::chrono::nanoseconds start_of_frame_holding(std::chrono::nanoseconds since_origin);

    std::uint32_t steps_per_second_;
    PacerClock& clock_;
    PacerClock::time_point origin_;  // when step `origin_step_` was due
    std::uint32_t origin_step_ = 0;
    PacerClock::time_point next_frame_;
    bool restart_ = false;
};

}  // namespace linetrail::host
