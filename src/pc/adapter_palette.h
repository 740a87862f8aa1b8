// The colours the colour adapter gives a graphics mode's pixel values, as its
// mode-control and colour-select registers choose them.
#pragma once

#include <array>
#include <cstdint>

#include "pc/cga.h"

namespace linetrail::pc {

struct GraphicsPalette {
    // 0xRRGGBB by pixel value; only the first `count` are values of the mode.
    std::array<std::uint32_t, 4> colours{};
    int count = 4;
};

// Four colours in 320x200, two (0 and 1) in 640x200; the registers alone
// decide them, whatever video memory holds.
GraphicsPalette graphics_palette(const Cga& cga);

}  // namespace linetrail::pc
