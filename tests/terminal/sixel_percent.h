// Sixel's colours are in percent: a terminal shows 0xAA as 0xAB and 0x55 as
// 0x54. Pictures taken from one are brought back to the adapter's channels
// (0x00, 0x55, 0xAA, 0xFF) where they lie within that rounding, and only there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "png_picture.h"

namespace linetrail::test_support {

inline std::uint32_t adapter_channel(std::uint32_t channel) {
    for (const std::uint32_t level : {0x00u, 0x55u, 0xAAu, 0xFFu}) {
        if (channel + 1 >= level && channel <= level + 1) return level;
    }
    return channel;
}

inline void undo_percent_rounding(Picture& picture) {
    for (std::uint32_t& pixel : picture.pixels) {
        pixel = adapter_channel(pixel >> 16 & 0xFF) << 16 | adapter_channel(pixel >> 8 & 0xFF) << 8 |
                adapter_channel(pixel & 0xFF);
    }
}

// The part of `picture` that is not `background`, or nothing when all is.
inline std::optional<Picture> part_not(const Picture& picture, std::uint32_t background, int border = 0) {
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = border; y < picture.height - border; ++y) {
        for (int x = border; x < picture.width - border; ++x) {
            if (picture.at(x, y) == background) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    Picture part{right - left + 1, bottom - top + 1, 8, 2, {}};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) part.pixels.push_back(picture.at(x, y));
    }
    return part;
}

}  // namespace linetrail::test_support
