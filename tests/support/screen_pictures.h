// Machine screens made by hand, for tests of what the front ends and the
// recorder do with a picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/screen.h"

namespace linetrail::test_support {

// A `width` x `height` screen all in `colour` (0xRRGGBB).
inline pc::Screen filled_screen(int width, int height, std::uint32_t colour) {
    pc::Screen screen;
    screen.width = width;
    screen.height = height;
    screen.pixels.assign(static_cast<std::size_t>(width) * height, colour);
    return screen;
}

inline void set_pixel(pc::Screen& screen, int x, int y, std::uint32_t colour) {
    screen.pixels[static_cast<std::size_t>(y) * screen.width + x] = colour;
}

}  // namespace linetrail::test_support
