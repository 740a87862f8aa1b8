/*
 * Works out frame times from step numbers alone: delays are differences of rounded end times, and
 * due steps are multiples of every_.
 */
#include "host/recording/frame_timing.h"

#include <algorithm>
#include <limits>

#include "host/config/options.h"

namespace linetrail::host {

int frame_delay(std::uint32_t n, std::uint32_t steps_per_frame, std::uint32_t steps_per_second) {
    if (n == 0 || steps_per_second == 0) return 0;
    // Hundredths of a second from the start to the end of frame `k`, rounded.
    const auto end_of = [&](std::uint64_t k) {
        const std::uint64_t twice = 2ull * steps_per_second;
        return (200ull * k * steps_per_frame + steps_per_second) / twice;
    };
    // With 1 step a frame at 60 a second the ends are 2, 3 and 5, so the delays run 2, 1, 2.
    const std::uint64_t delay = end_of(n) - end_of(n - 1);
    return static_cast<int>(std::min<std::uint64_t>(delay, std::numeric_limits<int>::max()));
}

FrameTiming::FrameTiming(std::uint32_t every, std::uint32_t steps_per_second)
    : every_(std::max<std::uint32_t>(every, 1)),
      steps_per_second_(steps_per_second != 0 ? steps_per_second : kWatchedStepsPerSecond) {}

std::uint32_t FrameTiming::next_frame_after(std::uint32_t step) const {
    // Worked in 64 bits so the product cannot wrap; with every_ at 5, steps 5 to 9 all give 10.
    const std::uint64_t next = (static_cast<std::uint64_t>(step) / every_ + 1) * every_;
    return next > std::numeric_limits<std::uint32_t>::max() ? 0 : static_cast<std::uint32_t>(next);
}

}  // namespace linetrail::host
