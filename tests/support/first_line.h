// What the screen holds after the first step of the run seeded with seconds
// 00: the line from (53, 35) to (60, 61) in colour 1, green, on black.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "palette_colours.h"  // kGreen on kBlack

namespace linetrail::test_support {

// Worked by hand from the line rule: 26 rows down and 7 columns across, so
// y is the major axis; the error starts at 13, grows by 7 at every pixel and
// steps x whenever it reaches 26.
inline constexpr std::array<std::pair<int, int>, 27> kFirstLinePixels{{
    {53, 35}, {53, 36}, {54, 37}, {54, 38}, {54, 39}, {54, 40}, {55, 41}, {55, 42}, {55, 43},
    {55, 44}, {56, 45}, {56, 46}, {56, 47}, {57, 48}, {57, 49}, {57, 50}, {57, 51}, {58, 52},
    {58, 53}, {58, 54}, {58, 55}, {59, 56}, {59, 57}, {59, 58}, {59, 59}, {60, 60}, {60, 61},
}};

}  // namespace linetrail::test_support
