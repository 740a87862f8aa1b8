#include "host/run/pacer.h"

#include <algorithm>
#include <thread>

#include "host/signals/stop_signals.h"

namespace linetrail::host {
namespace {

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
    return std::chrono::nanoseconds(steps * 1'000'000'000 / steps_per_second_);
}

bool Pacer::pace(std::uint32_t step) {
    auto now = clock_.now();
    if (steps_per_second_ != 0) {
        const auto due = origin_ + time_of_step(step);
        if (now < due) {
            clock_.sleep_until(due);
            now = clock_.now();
        } else if (now - due > kLargestLag) {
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
