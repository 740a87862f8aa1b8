// The colours the animation's palette shows on a colour monitor, 0xRRGGBB:
// black behind green, red and brown. Written out here, not taken from the
// machine, so a test that finds them checks the machine.
#pragma once

#include <cstdint>

namespace linetrail::test_support {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGreen = 0x00AA00;
constexpr std::uint32_t kRed = 0xAA0000;
constexpr std::uint32_t kBrown = 0xAA5500;

}  // namespace linetrail::test_support
