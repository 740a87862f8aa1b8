#include "host/program_run/pacer.h"

#include <algorithm>

namespace linetrail::host {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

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

void Pacer::change_speed(std::uint32_t steps_per_second) {
    if (steps_per_second == steps_per_second_) return;
    steps_per_second_ = steps_per_second;
    restart_ = true;
}

PacerClock::time_point Pacer::wake_of(std::uint32_t step, PacerClock::time_point now) {
    if (restart_) {
        // A new speed counts from the step about to run, due now.
        restart_ = false;
        origin_ = now;
        origin_step_ = step;
    }
    const auto since_origin = time_of_step(step);
    const auto due = origin_ + since_origin;
    // Faster than the frame rate, the steps due in one frame run together
    // as it starts: one sleep a frame, not one a step. Slower, each step
    // keeps its own time.
    const auto wake = steps_per_second_ > kFrameRate ? origin_ + start_of_frame_holding(since_origin) : due;
    if (now >= wake && now - due > kLargestLag) {
        origin_ = now;
        origin_step_ = step;
        return now;
    }
    return wake;
}

bool Pacer::may_run(std::uint32_t step) {
    if (steps_per_second_ == 0) return true;
    const auto now = clock_.now();
    return now >= wake_of(step, now);
}

bool Pacer::pace(std::uint32_t step) {
    auto now = clock_.now();
    if (steps_per_second_ != 0) {
        const auto wake = wake_of(step, now);
        if (now < wake) {
            clock_.sleep_until(wake);
            now = clock_.now();
            // Woken at the start of a frame: it is shown now, and the next
            // one is due a period later unless a sleep says otherwise first.
            next_frame_ = std::max(now, wake) + kFramePeriod;
            return true;
        }
    }
    if (now < next_frame_) return false;
    next_frame_ += kFramePeriod;
    if (next_frame_ <= now) next_frame_ = now + kFramePeriod;
    return true;
}

}  // namespace linetrail::host
