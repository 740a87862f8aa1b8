// The picture scaled into the window's pixels: nearest neighbour, exactly
// inside its rectangle, only the rows asked for.
#include "host/picture/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "test_name.h"

namespace linetrail::host {
namespace {

// Works out by integer division which source pixel each window pixel must show, and compares that
// with what PictureScaler wrote into a plain buffer. The drawing tests first fill the buffer with
// kUntouched, so a pixel that still holds it counts as not drawn. Screens come from
// numbered_screen, whose values stay below 2^24 here (720 x 350 gives 252,000), so neither a bare
// number nor one with 0xFF000000 ORed in can equal the marker. Whole pictures, a range of rows and
// small areas are drawn, and the span or rectangle returned is checked along with the pixels.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// Every pixel different, so a wrong source pixel cannot go unseen.
pc::Screen numbered_screen(int width, int height) {
    pc::Screen screen;
    screen.width = width;
    screen.height = height;
    screen.pixels.resize(static_cast<std::size_t>(width) * height);
    // A pixel's value is its own index, so a failure tells which source pixel was read: 325 on a
    // 320-wide screen is column 5 of row 1.
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint32_t>(i);
    return screen;
}

// Member order matters: the cases fill this by position, and the area test unpacks it by position
// into four names.
struct ScaleCase {
    int source_width;
    int source_height;
    WindowSize window;
    PictureRect place;
};

class Scaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, ShowsTheNearestSourcePixelEverywhereInThePictureAndNothingOutside) {
    const ScaleCase& c = GetParam();
    const pc::Screen screen = numbered_screen(c.source_width, c.source_height);
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(c.window.width) * c.window.height,
                                       kUntouched);
    PictureScaler scaler;
    const RowSpan drawn =
        scaler.draw_rows(screen, 0, screen.height, c.place, surface.data(), c.window.width, 0xFF000000);
    // The span counts from the picture's top, not the window's: the 500x400 case has its picture
    // 12 rows down and still expects 0 to 375.
    EXPECT_EQ(drawn, (RowSpan{0, c.place.height}));
    for (int y = 0; y < c.window.height; ++y) {
        for (int x = 0; x < c.window.width; ++x) {
            const std::uint32_t got = surface[static_cast<std::size_t>(y) * c.window.width + x];
            const bool inside = x >= c.place.x && x < c.place.x + c.place.width && y >= c.place.y &&
                                y < c.place.y + c.place.height;
            // Pixels outside are sorted out before the division, which rounds towards zero: one
            // pixel left of a picture at x 20, -1 * 320 / 960 gives 0 and would pass for source
            // column 0.
            if (!inside) {
                ASSERT_EQ(got, kUntouched) << x << "," << y;
                continue;
            }
            // Rounding down picks the column. Enlarging 320 to 960, x 5 gives 1600 / 960 = 1;
            // shrinking 720 to 640, x 7 gives 7 and x 8 gives 9, so source column 8 is not shown
            // at all.
            const int source_x = (x - c.place.x) * c.source_width / c.place.width;
            const int source_y = (y - c.place.y) * c.source_height / c.place.height;
            ASSERT_EQ(got, screen.at(source_x, source_y) | 0xFF000000) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Scaling,
                         testing::Values(ScaleCase{320, 200, {960, 720}, {0, 0, 960, 720}},
                                         ScaleCase{320, 200, {1000, 720}, {20, 0, 960, 720}},
                                         ScaleCase{320, 200, {500, 400}, {0, 12, 500, 375}},
                                         ScaleCase{640, 200, {960, 720}, {0, 0, 960, 720}},
                                         ScaleCase{720, 350, {640, 480}, {0, 0, 640, 480}},
                                         ScaleCase{320, 200, {320, 240}, {0, 0, 320, 240}}),
                         [](const auto& info) {
                             // The picture's place is not part of the name, so two cases with the
                             // same source and window sizes would clash, and googletest needs
                             // names that differ.
                             const ScaleCase& c = info.param;
                             return std::to_string(c.source_width) + "x" + std::to_string(c.source_height) +
                                    "_in_" + std::to_string(c.window.width) + "x" +
                                    std::to_string(c.window.height);
                         });

TEST(Scaling, EachSourceRowGetsItsShareOfWindowRowsWithNoGapOrOverlap) {
    const PictureRect place{0, 0, 960, 720};
    int next = 0;
    for (int row = 0; row < 200; ++row) {
        // By the same rounding, source row 0 takes window rows 0 to 3, row 1 takes 4 to 7 and row
        // 2 only 8 to 10.
        const RowSpan rows = PictureScaler::window_rows_of(row, 200, place);
        EXPECT_EQ(rows.begin, next) << row;
        EXPECT_GE(rows.end - rows.begin, 3) << row;  // 720 / 200 = 3.6 rows each
        EXPECT_LE(rows.end - rows.begin, 4) << row;
        next = rows.end;
    }
    // With every span beginning where the one before ended, ending at 720 proves that the 200
    // spans cover the picture's height exactly.
    EXPECT_EQ(next, 720);
}

TEST(Scaling, DrawsOnlyTheRowsAskedFor) {
    const pc::Screen screen = numbered_screen(320, 200);
    std::vector<std::uint32_t> surface(960 * 720, kUntouched);
    PictureScaler scaler;
    const PictureRect place{0, 0, 960, 720};
    // The end row is exclusive, so source rows 10 and 11 are drawn: window rows 36 up to, but not
    // including, 44.
    const RowSpan drawn = scaler.draw_rows(screen, 10, 12, place, surface.data(), 960);
    EXPECT_EQ(drawn, (RowSpan{PictureScaler::window_rows_of(10, 200, place).begin,
                              PictureScaler::window_rows_of(11, 200, place).end}));
    for (int y = 0; y < 720; ++y) {
        // The picture starts at window row 0, so the returned span can be compared with y as it
        // is.
        const bool drawn_row = y >= drawn.begin && y < drawn.end;
        EXPECT_EQ(surface[static_cast<std::size_t>(y) * 960] != kUntouched, drawn_row) << y;
    }
}

struct AreaCase {
    const char* what;
    ScaleCase scaling;
    PictureRect area;  // of the source picture
};

class AreaScaling : public testing::TestWithParam<AreaCase> {};

// Only the window pixels that show the area change, each to its nearest
// source pixel, and the rectangle said to be drawn is exactly theirs.
TEST_P(AreaScaling, DrawsExactlyTheWindowPixelsThatShowTheArea) {
    const AreaCase& c = GetParam();
    const auto [source_width, source_height, window, place] = c.scaling;
    const pc::Screen screen = numbered_screen(source_width, source_height);
    const int width = window.width;
    const int height = window.height;
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(width) * height, kUntouched);
    const PictureRect drawn =
        PictureScaler().draw_area(screen, c.area, place, surface.data(), width, 0xFF000000);
    // Starts inside out, with the corner at the far edges and right and bottom at 0, so the first
    // pixel that shows the area sets all four.
    PictureRect expected{width, height, 0, 0};
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t got = surface[static_cast<std::size_t>(y) * width + x];
            const bool in_place =
                x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
            const int source_x = in_place ? (x - place.x) * source_width / place.width : -1;
            const int source_y = in_place ? (y - place.y) * source_height / place.height : -1;
            const bool shows_area = in_place && source_x >= c.area.x && source_x < c.area.x + c.area.width &&
                                    source_y >= c.area.y && source_y < c.area.y + c.area.height;
            if (!shows_area) {
                ASSERT_EQ(got, kUntouched) << x << "," << y;
                continue;
            }
            ASSERT_EQ(got, screen.at(source_x, source_y) | 0xFF000000) << x << "," << y;
            expected.x = std::min(expected.x, x);
            expected.y = std::min(expected.y, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    // Right and bottom are one past the last pixel, so plain subtraction gives the size. In the
    // first case source columns 40 to 43 of row 17 cover x 120 to 131 and y 62 to 64, which makes
    // {120, 62, 12, 3}.
    expected.width = right - expected.x;
    expected.height = bottom - expected.y;
    EXPECT_EQ(drawn, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, AreaScaling,
    testing::Values(
        AreaCase{
            "a byte of a row, three times over", {320, 200, {960, 720}, {0, 0, 960, 720}}, {40, 17, 4, 1}},
        AreaCase{"a block beside bars", {320, 200, {1003, 723}, {20, 0, 960, 720}}, {300, 190, 20, 10}},
        AreaCase{"long pieces copied down", {320, 200, {1280, 960}, {0, 0, 1280, 960}}, {0, 5, 320, 3}},
        AreaCase{"no whole multiple", {320, 200, {500, 400}, {0, 12, 500, 375}}, {17, 33, 9, 2}},
        AreaCase{"wider picture than window", {640, 200, {500, 375}, {0, 0, 500, 375}}, {101, 0, 7, 1}},
        AreaCase{"the first pixel", {320, 200, {960, 720}, {0, 0, 960, 720}}, {0, 0, 1, 1}},
        AreaCase{"the last pixel", {320, 200, {963, 723}, {0, 0, 960, 720}}, {319, 199, 1, 1}}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
