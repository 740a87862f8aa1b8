// Where the picture goes in a terminal that draws pixels, worked out by hand
// for the sizes real terminals report.
#include "host/frontends/terminal/pixel_layout.h"

#include <gtest/gtest.h>

#include "test_name.h"

namespace linetrail::host {
namespace {

struct LayoutCase {
    const char* what;
    TerminalSize size;
    int picture_width;
    int picture_height;
    std::optional<PixelPlacement> place;
};

class PixelLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(PixelLayout, PutsThePictureWhereWorkedOut) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(place_pixels(c.size, c.picture_width, c.picture_height), c.place);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PixelLayout,
    testing::Values(
        // 9x20 cells: 639 wide, 19 rows of 20 above the last line.
        LayoutCase{"kitty's first window",
                   {71, 20, 639, 400},
                   320,
                   200,
                   PixelPlacement{1, 1, 320, 200, 9, 20, 17, 5, 10}},
        // 6x13 cells; the picture's 16 rows start at row 4 of 24.
        LayoutCase{"xterm's first window",
                   {80, 24, 484, 316},
                   320,
                   200,
                   PixelPlacement{1, 1, 320, 200, 6, 13, 13, 4, 16}},
        // 2000x1180 above the last line: 5 times, not 6.
        LayoutCase{"a large window",
                   {200, 60, 2000, 1200},
                   320,
                   200,
                   PixelPlacement{5, 5, 1600, 1000, 10, 20, 20, 5, 50}},
        // The 640-pixel mode needs an even multiple: 4, its pixels 2x4.
        LayoutCase{"the high resolution mode",
                   {200, 60, 2000, 1200},
                   640,
                   200,
                   PixelPlacement{2, 4, 1280, 800, 10, 20, 36, 10, 40}},
        LayoutCase{"the high resolution mode in a small window", {71, 20, 639, 400}, 640, 200, std::nullopt},
        LayoutCase{"a terminal that does not say its pixels", {80, 24, 0, 0}, 320, 200, std::nullopt},
        LayoutCase{"too low for the picture and a line", {40, 12, 320, 192}, 320, 200, std::nullopt},
        // Exactly 200 pixels above the last line: at the top.
        LayoutCase{"just high enough",
                   {40, 11, 320, 220},
                   320,
                   200,
                   PixelPlacement{1, 1, 320, 200, 8, 20, 0, 0, 10}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
