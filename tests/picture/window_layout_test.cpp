// The window's first size and where the 4:3 picture goes in it.
#include "host/picture/window_layout.h"

#include <gtest/gtest.h>

#include "test_name.h"

namespace linetrail::host {
namespace {

// A scale of 0 leaves the choice to the function, which then depends on the usable desktop area;
// any other scale asks for that multiple of 320 by 240.
struct InitialCase {
    int scale;
    WindowSize usable;
    WindowSize expected;
};

class InitialSize : public testing::TestWithParam<InitialCase> {};

TEST_P(InitialSize, Is960By720OrTheLargestMultipleThatFits) {
    const InitialCase& c = GetParam();
    EXPECT_EQ(initial_window_size(c.scale, c.usable), c.expected);
}

// With scale 0 the size stops at 960 by 720 even on 3840 by 2100, where more would fit. 1024 by
// 700 is wide enough for 960 but too low for 720, so it drops to 640 by 480. The floor is 320 by
// 240, even on 200 by 100, while a 0 by 0 area gives the full 960 by 720. A scale asked for is not
// cut down: 5 gives 1600 by 1200 on an 800 by 600 desktop.
INSTANTIATE_TEST_SUITE_P(
    Desktops, InitialSize,
    testing::Values(InitialCase{0, {1920, 1050}, {960, 720}}, InitialCase{0, {3840, 2100}, {960, 720}},
                    InitialCase{0, {1024, 700}, {640, 480}}, InitialCase{0, {800, 600}, {640, 480}},
                    InitialCase{0, {600, 400}, {320, 240}}, InitialCase{0, {200, 100}, {320, 240}},
                    InitialCase{0, {0, 0}, {960, 720}}, InitialCase{2, {1920, 1050}, {640, 480}},
                    InitialCase{5, {800, 600}, {1600, 1200}}),
    [](const auto& info) {
        // Test names must be unique within a suite, and 1920 by 1050 occurs with scales 0 and 2,
        // so the name carries both.
        const InitialCase& c = info.param;
        return "scale_" + std::to_string(c.scale) + "_on_" + std::to_string(c.usable.width) + "x" +
               std::to_string(c.usable.height);
    });

// The expected rectangle is left, top, width and height. Both the barred and the stretched suites
// use this type.
struct RectCase {
    WindowSize window;
    int scale;
    PictureRect expected;
};

class PictureRects : public testing::TestWithParam<RectCase> {};

// Unstretched, the picture's place is the same worked-out rectangle.
TEST_P(PictureRects, KeepTheMonitorsShapeWithBarsAround) {
    const RectCase& c = GetParam();
    EXPECT_EQ(picture_rect(c.window, c.scale), c.expected);
    EXPECT_EQ(picture_place(c.window, c.scale, false), c.expected);
}

// At scale 0 the tighter side decides: in 1920 by 1080 the height allows 1080 * 4 / 3 = 1440
// columns, leaving bars of (1920 - 1440) / 2 = 240. Scale 2 does not fit in 500 by 400, so the
// picture shrinks to 500 by 375, and the odd 25 spare rows put its top at 12, rounded down.
INSTANTIATE_TEST_SUITE_P(Windows, PictureRects,
                         testing::Values(RectCase{{960, 720}, 0, {0, 0, 960, 720}},
                                         RectCase{{1920, 1080}, 0, {240, 0, 1440, 1080}},
                                         RectCase{{800, 800}, 0, {0, 100, 800, 600}},
                                         RectCase{{1000, 720}, 0, {20, 0, 960, 720}},
                                         RectCase{{1920, 1080}, 2, {640, 300, 640, 480}},
                                         RectCase{{500, 400}, 2, {0, 12, 500, 375}}),
                         [](const auto& info) {
                             const RectCase& c = info.param;
                             return std::to_string(c.window.width) + "x" + std::to_string(c.window.height) +
                                    "_scale_" + std::to_string(c.scale);
                         });

// --stretch: the whole window, whatever its shape and the scale asked for.
class StretchedPlaces : public testing::TestWithParam<RectCase> {};

TEST_P(StretchedPlaces, FillTheWholeWindow) {
    const RectCase& c = GetParam();
    EXPECT_EQ(picture_place(c.window, c.scale, true), c.expected);
}

// The 1920 by 1080 window appears with scales 0 and 2 to show that the scale has no effect here.
INSTANTIATE_TEST_SUITE_P(Windows, StretchedPlaces,
                         testing::Values(RectCase{{1920, 1080}, 0, {0, 0, 1920, 1080}},
                                         RectCase{{800, 800}, 0, {0, 0, 800, 800}},
                                         RectCase{{1920, 1080}, 2, {0, 0, 1920, 1080}},
                                         RectCase{{960, 720}, 0, {0, 0, 960, 720}}),
                         [](const auto& info) {
                             const RectCase& c = info.param;
                             return std::to_string(c.window.width) + "x" + std::to_string(c.window.height) +
                                    "_scale_" + std::to_string(c.scale);
                         });

// F12 saves the 4:3 picture at the window's whole scale.
struct WholeScaleCase {
    WindowSize window;
    int scale;
};

class WholeScales : public testing::TestWithParam<WholeScaleCase> {};

TEST_P(WholeScales, AreTheLargestMultipleOf320By240ThatFits) {
    EXPECT_EQ(whole_scale_of(GetParam().window), GetParam().scale);
}

// The smaller of the two whole quotients wins: 959 / 320 gives 2 although 720 / 240 gives 3, and
// 5120 by 240 gives 1 despite room for 16 across. A window below 320 by 240 still gives 1, not 0.
INSTANTIATE_TEST_SUITE_P(Windows, WholeScales,
                         testing::Values(WholeScaleCase{{960, 720}, 3}, WholeScaleCase{{959, 720}, 2},
                                         WholeScaleCase{{1920, 1080}, 4}, WholeScaleCase{{320, 240}, 1},
                                         WholeScaleCase{{200, 100}, 1}, WholeScaleCase{{5120, 240}, 1}),
                         [](const auto& info) {
                             const WholeScaleCase& c = info.param;
                             return std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
                         });

}  // namespace
}  // namespace linetrail::host
