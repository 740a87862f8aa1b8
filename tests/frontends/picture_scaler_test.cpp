// The picture scaled into the window's pixels: nearest neighbour, exactly
// inside its rectangle, only the rows asked for.
#include "host/picture/picture_scaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_name.h"

namespace linetrail::host {
namespace {

// No drawn pixel can equal this: those made opaque have 0xFF in the top byte, and the bare pixel
// numbers are far smaller.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// Every pixel different, so a wrong source pixel cannot go unseen.
pc::Screen numbered_screen(int width, int height) {
    pc::Screen screen;
    screen.width = width;
    screen.height = height;
    screen.pixels.resize(static_cast<std::size_t>(width) * height);
    // The number is y * width + x, so pixel (5, 2) of a 320 wide screen is 645. The largest screen
    // here has 252000 pixels, which leaves the top byte free for the opaque bits.
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint32_t>(i);
    return screen;
}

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
    // The surface is as large as the window, not the picture, so that anything drawn in the
    // margins shows.
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(c.window.width) * c.window.height,
                                       kUntouched);
    PictureScaler scaler;
    const RowSpan drawn =
        scaler.draw_rows(screen, 0, screen.height, c.place, surface.data(), c.window.width, 0xFF000000);
    // The rows returned are counted from the top of the picture, not of the window: a place
    // starting at y 12 and 375 high still gives 0 to 375.
    EXPECT_EQ(drawn, (RowSpan{0, c.place.height}));
    for (int y = 0; y < c.window.height; ++y) {
        for (int x = 0; x < c.window.width; ++x) {
            const std::uint32_t got = surface[static_cast<std::size_t>(y) * c.window.width + x];
            const bool inside = x >= c.place.x && x < c.place.x + c.place.width && y >= c.place.y &&
                                y < c.place.y + c.place.height;
            if (!inside) {
                ASSERT_EQ(got, kUntouched) << x << "," << y;
                continue;
            }
            // The division rounds down. From 320 to 960 wide, window columns 3 to 5 all show
            // source column 1; from 720 to 640, column 7 shows 7 and column 8 shows 9, so source
            // column 8 is left out.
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
                             // The name is put together from letters, digits and underscores, as
                             // GoogleTest requires, and the two sizes together keep it unique.
                             const ScaleCase& c = info.param;
                             return std::to_string(c.source_width) + "x" + std::to_string(c.source_height) +
                                    "_in_" + std::to_string(c.window.width) + "x" +
                                    std::to_string(c.window.height);
                         });

// Each row must begin where the one before ended, and the last must end at 720. Together these
// rule out gaps and overlaps, so a picture updated a few rows at a time leaves no stale lines.
TEST(Scaling, EachSourceRowGetsItsShareOfWindowRowsWithNoGapOrOverlap) {
    const PictureRect place{0, 0, 960, 720};
    int next = 0;
    for (int row = 0; row < 200; ++row) {
        const RowSpan rows = PictureScaler::window_rows_of(row, 200, place);
        EXPECT_EQ(rows.begin, next) << row;
        EXPECT_GE(rows.end - rows.begin, 3) << row;  // 720 / 200 = 3.6 rows each
        EXPECT_LE(rows.end - rows.begin, 4) << row;
        next = rows.end;
    }
    EXPECT_EQ(next, 720);
}

TEST(Scaling, DrawsOnlyTheRowsAskedFor) {
    const pc::Screen screen = numbered_screen(320, 200);
    std::vector<std::uint32_t> surface(960 * 720, kUntouched);
    PictureScaler scaler;
    const PictureRect place{0, 0, 960, 720};
    // The source rows are half open too: 10 and 11 are drawn, 12 is not. At 3.6 window rows each,
    // by the rounding checked above, they cover window rows 36 to 43.
    const RowSpan drawn = scaler.draw_rows(screen, 10, 12, place, surface.data(), 960);
    EXPECT_EQ(drawn, (RowSpan{PictureScaler::window_rows_of(10, 200, place).begin,
                              PictureScaler::window_rows_of(11, 200, place).end}));
    for (int y = 0; y < 720; ++y) {
        const bool drawn_row = y >= drawn.begin && y < drawn.end;
        // The first column is enough to tell whether a row was drawn, as the picture starts at x
        // 0.
        EXPECT_EQ(surface[static_cast<std::size_t>(y) * 960] != kUntouched, drawn_row) << y;
    }
}

}  // namespace
}  // namespace linetrail::host
