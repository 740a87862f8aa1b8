#include "host/picture/whole_look.h"

#include <cstdlib>

namespace linetrail::host {
namespace {

// How far b/a lies from s = 3w/4h, kept as the fraction
// |4h*b - 3w*a| / (4h*a) without its common 4h, so pairs compare exactly.
struct Distance {
    long long over = 0;
    long long under = 1;
};

Distance distance_of(int across, int down, int width, int height) {
    return {std::llabs(4LL * height * down - 3LL * width * across), across};
}

bool nearer(Distance one, Distance other) {
    return one.over * other.under < other.over * one.under;
}

// Of `low` and low + 1 (those of them from 1 to `most`), the one that makes
// the pair nearer s, the larger when equally near; `pair(n)` is the pair.
template <typename Pair>
PixelBlock nearer_of(int low, int most, Pair pair, int width, int height) {
    const int first = low < 1 ? 1 : (low > most ? most : low);
    const int second = low + 1 > most ? most : low + 1;
    const PixelBlock one = pair(first);
    const PixelBlock other = pair(second);
    return nearer(distance_of(one.across, one.down, width, height),
                  distance_of(other.across, other.down, width, height))
               ? one
               : other;
}

}  // namespace

std::optional<PixelBlock> whole_block(WindowSize window, int source_width, int source_height) {
    if (source_width <= 0 || source_height <= 0) return std::nullopt;
    const int most_across = window.width / source_width;
    const int most_down = window.height / source_height;
    if (most_across < 1 || most_down < 1) return std::nullopt;
    const long long w = source_width;
    const long long h = source_height;
    // b/s = b * 4h / 3w: the height limits the block when that fits across.
    if (4 * h * most_down <= 3 * w * most_across) {
        const int low = static_cast<int>(4 * h * most_down / (3 * w));
        return nearer_of(
            low, most_across,
            [&](int across) {
                return PixelBlock{across, most_down};
            },
            source_width, source_height);
    }
    const int low = static_cast<int>(3 * w * most_across / (4 * h));
    return nearer_of(
        low, most_down,
        [&](int down) {
            return PixelBlock{most_across, down};
        },
        source_width, source_height);
}

PictureRect whole_place(WindowSize window, int source_width, int source_height, PixelBlock block) {
    const int width = source_width * block.across;
    const int height = source_height * block.down;
    return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

}  // namespace linetrail::host
