// A window's own 32-bit pixels, as the picture is drawn into them.
#pragma once

#include <cstdint>

namespace linetrail::host {

// What a window's pixels are: `width` x `height`, `pitch` pixels a row, each
// 0xRRGGBB ORed with `extra_bits` (an alpha channel).
struct WindowPixels {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::uint32_t extra_bits = 0;
};

}  // namespace linetrail::host
