// The whole look: the block each screen pixel takes at window sizes worked
// out by hand from the rule the manual gives, and every window pixel of a
// frame drawn in it: the same block for every screen pixel, black around.
#include "host/picture/whole_look.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/picture/look_drawer.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

struct BlockCase {
    const char* what;
    WindowSize window;
    int source_width;
    int source_height;
    std::optional<PixelBlock> block;
};

// b the most rows, a the nearer of the two either side of b/1.2 (the pixel
// shape s = 3w/4h), or, when the width limits a, b the nearer either side
// of 1.2a.
const BlockCase kBlockCases[] = {
    {"1600x1200 the exact 5x6", {1600, 1200}, 320, 200, PixelBlock{5, 6}},
    {"960x720 3x3 1.0 nearer than 2x3 1.5", {960, 720}, 320, 200, PixelBlock{3, 3}},
    {"1920x1080 4x5", {1920, 1080}, 320, 200, PixelBlock{4, 5}},
    {"3840x2160 8x10", {3840, 2160}, 320, 200, PixelBlock{8, 10}},
    {"640x480 2x2", {640, 480}, 320, 200, PixelBlock{2, 2}},
    {"narrow 1000x1400 width limits 3x4", {1000, 1400}, 320, 200, PixelBlock{3, 4}},
    {"320x200 exactly 1x1", {320, 200}, 320, 200, PixelBlock{1, 1}},
    {"3200x2400 the exact 10x12", {3200, 2400}, 320, 200, PixelBlock{10, 12}},
    {"80 columns 640x200 in 960x720 1x2", {960, 720}, 640, 200, PixelBlock{1, 2}},
    {"80 columns 640x200 in 1920x1080 2x5", {1920, 1080}, 640, 200, PixelBlock{2, 5}},
    {"monochrome 720x350 in 1920x1080 2x3", {1920, 1080}, 720, 350, PixelBlock{2, 3}},
    {"narrower than the screen", {319, 600}, 320, 200, std::nullopt},
    {"lower than the screen", {1000, 199}, 320, 200, std::nullopt},
};

class WholeBlock : public testing::TestWithParam<BlockCase> {};

// A screen whose every pixel differs from its neighbours.
pc::Screen patterned(int width, int height) {
    pc::Screen screen;
    screen.width = width;
    screen.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            screen.pixels.push_back(static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u) & 0xFFFFFF);
    }
    return screen;
}

TEST_P(WholeBlock, IsThePairTheRuleGivesAndEveryScreenPixelThatBlockWithBlackBars) {
    const BlockCase& c = GetParam();
    EXPECT_EQ(whole_block(c.window, c.source_width, c.source_height), c.block);
    if (!c.block) return;
    const pc::Screen screen = patterned(c.source_width, c.source_height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.window.width) * c.window.height, 0x123456);
    const PictureRect sharp = picture_rect(c.window, 0);
    draw_look_frame(Look::whole, screen, sharp,
                    {pixels.data(), c.window.width, c.window.height, c.window.width, 0});
    const int a = c.block->across;
    const int b = c.block->down;
    const int left = (c.window.width - a * c.source_width) / 2;
    const int top = (c.window.height - b * c.source_height) / 2;
    int wrong = 0;
    for (int y = 0; y < c.window.height && wrong < 5; ++y) {
        for (int x = 0; x < c.window.width && wrong < 5; ++x) {
            const bool inside =
                x >= left && x < left + a * c.source_width && y >= top && y < top + b * c.source_height;
            const std::uint32_t expected = inside ? screen.at((x - left) / a, (y - top) / b) : 0;
            const std::uint32_t drawn = pixels[static_cast<std::size_t>(y) * c.window.width + x];
            if (drawn != expected) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << drawn << ", not " << expected;
                ++wrong;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WholeBlock, testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return test_support::test_name(info.param.what); });

TEST(WholeLook, AWindowTooSmallForItShowsTheSharpPicture) {
    const PictureRect sharp = picture_rect({300, 180}, 0);
    EXPECT_EQ(look_place(Look::whole, {300, 180}, 320, 200, sharp), (LookPlace{Look::sharp, sharp, 0}));
}

}  // namespace
}  // namespace linetrail::host
