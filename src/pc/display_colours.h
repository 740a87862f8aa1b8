// The colours the two adapters put on the monitor.
#pragma once

#include <cstdint>

namespace linetrail::pc {

// The CGA's 16 colours as 0xRRGGBB, in the order of their colour numbers.
// Colour 6 is brown (AA5500), not dark yellow: the monitor halves its green.
inline constexpr std::uint32_t kCgaColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The monochrome adapter on a green screen: off, normal and bright.
inline constexpr std::uint32_t kMonochromeOff = 0x000000;
inline constexpr std::uint32_t kMonochromeNormal = 0x00AA00;
inline constexpr std::uint32_t kMonochromeBright = 0x55FF55;

}  // namespace linetrail::pc
