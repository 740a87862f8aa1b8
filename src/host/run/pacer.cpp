#include "host/run/pacer.h"

#include <algorithm>
#include <thread>

#include "host/signals/stop_signals.h"

namespace linetrail::host {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

class SystemPacerClock final : public PacerClock {
  public:
    time_point now() override { return std::chrono::steady_clock::now(); }
    // In short slices, so a stop signal is acted on at once even at one step
    // a second: the sleep ends early and the run goes on to its check.
    void sleep_until(time_point when) override {
        constexpr std::chrono::milliseconds kSlice{20};
        while (StopSignals::pending() == 0) {
            const time_point now = std::chrono::steady_clock::now();
            if (now >= when) return;
            std::this_thread::sleep_until(std::min<time_point>(when, now + kSlice));
        }
    }
};

}  // namespace

PacerClock& system_pacer_clock() {
    static SystemPacerClock clock;
    return clock;
}

Pacer::Pacer(std::uint32_t steps_per_second, PacerClock& clock)
    : steps_per_second_(steps_per_second), clock_(clock), origin_(clock.now()), next_frame_(origin_) {}

std::chrono::nanoseconds Pacer::time_of_step(std::uint32_t step) const {
    // Whole nanoseconds from the origin, computed afresh for every step so
    // rounding never adds up over a long run.
    const auto steps = static_cast<std::int64_t>(step) - static_cast<std::int64_t>(origin_step_);
    return std::chrono::nanoseconds(steps * kNanosecondsPerSecond / steps_per_second_);
}

std::chrono::nanoseconds Pacer::start_of_frame_holding(std::chrono::nanoseconds since_origin) {
    // Frame k starts k/60 s after the origin, exactly: the grid never drifts
    // from the steps' own times.
    if (since_origin.count() <= 0) return std::chrono::nanoseconds(0);
    const std::int64_t frame = since_origin.count() * kFrameRate / kNanosecondsPerSecond;
    return std::chrono::nanoseconds(frame * kNanosecondsPerSecond / kFrameRate);
}

bool Pacer::pace(std::uint32_t step) {
    auto now = clock_.now();
    if (steps_per_second_ != 0) {
        const auto since_origin = time_of_step(step);
        const auto due = origin_ + since_origin;
        // Faster than the frame rate, the steps due in one frame run together
        // as it starts: one sleep a frame, not one a step. Slower, each step
        // keeps its own time.
        const auto wake =
            steps_per_second_ > kFrameRate ? origin_ + start_of_frame_holding(since_origin) : due;
        if (now < wake) {
            clock_.sleep_until(wake);
            now = clock_.now();
            // Woken at the start of a frame: it is shown now, and the next
            // one is due a period later unless a sleep says otherwise first.
            next_frame_ = std::max(now, wake) + kFramePeriod;
            return true;
        }
        if (now - due > kLargestLag) {
            origin_ = now;
            origin_step_ = step;
        }
    }
    if (now < next_frame_) return false;
    next_frame_ += kFramePeriod;
    if (next_frame_ <= now) next_frame_ = now + kFramePeriod;
    return true;
}

}  // namespace linetrail::host
