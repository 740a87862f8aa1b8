// How long each frame of a recording is shown: apart from the encoder, so
// every build that times frames has it.
#include <algorithm>
#include <limits>

#include "host/recording/gif_animation.h"

namespace linetrail::host {

int frame_delay(std::uint32_t n, std::uint32_t steps_per_frame, std::uint32_t steps_per_second) {
    if (n == 0 || steps_per_second == 0) return 0;
    // Hundredths of a second from the start to the end of frame `k`, rounded.
    const auto end_of = [&](std::uint64_t k) {
        const std::uint64_t twice = 2ull * steps_per_second;
        return (200ull * k * steps_per_frame + steps_per_second) / twice;
    };
    const std::uint64_t delay = end_of(n) - end_of(n - 1);
    return static_cast<int>(std::min<std::uint64_t>(delay, std::numeric_limits<int>::max()));
}

}  // namespace linetrail::host
