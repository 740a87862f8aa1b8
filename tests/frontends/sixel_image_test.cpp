// Sixel images of small pictures, worked out by hand: the raster size, the
// colours in percent, a band's runs per colour, and the pixels left out.
#include "host/frontends/terminal/sixel_image.h"

#include <gtest/gtest.h>

namespace linetrail::host {
namespace {

pc::Screen screen_of(int width, int height, std::vector<std::uint32_t> pixels) {
    return pc::Screen{width, height, std::move(pixels)};
}

std::string sixel_of(const pc::Screen& screen, int scale_x, int scale_y, PictureRect area,
                     const std::vector<std::uint8_t>* drawn = nullptr) {
    std::string out;
    append_sixel(screen, scale_x, scale_y, area, drawn, out);
    return out;
}

TEST(SixelPercent, RoundsToTheNearest) {
    EXPECT_EQ(sixel_percent(0x00), 0);
    EXPECT_EQ(sixel_percent(0x55), 33);  // 33.3
    EXPECT_EQ(sixel_percent(0xAA), 67);  // 66.7
    EXPECT_EQ(sixel_percent(0xFF), 100);
}

TEST(SixelImage, TwoPixelsTwoColours) {
    const pc::Screen screen = screen_of(2, 1, {0xFF5555, 0x000000});
    // Light red at the first column, black at the second: one band, each
    // colour's sixels from the band's start, the empty tail left out.
    EXPECT_EQ(sixel_of(screen, 1, 1, {0, 0, 2, 1}),
              "\x1bP0;1;0q\"1;1;2;1#0;2;100;33;33#1;2;0;0;0#0@$#1?@\x1b\\");
}

TEST(SixelImage, OnlyTheDrawnPixelsOfAnOverlay) {
    const pc::Screen screen = screen_of(2, 1, {0xFF5555, 0x000000});
    const std::vector<std::uint8_t> drawn{0, 1};
    EXPECT_EQ(sixel_of(screen, 1, 1, {0, 0, 2, 1}, &drawn),
              "\x1bP0;1;0q\"1;1;2;1#0;2;100;33;33#1;2;0;0;0#1?@\x1b\\");
}

TEST(SixelImage, ScaledPixelsRepeat) {
    const pc::Screen screen = screen_of(1, 1, {0x00AAAA});
    // 5x2 pixels: two rows of the band, five times, as a repeat.
    EXPECT_EQ(sixel_of(screen, 5, 2, {0, 0, 5, 2}), "\x1bP0;1;0q\"1;1;5;2#0;2;0;67;67#0!5B\x1b\\");
}

TEST(SixelImage, SevenRowsAreTwoBands) {
    const pc::Screen screen = screen_of(1, 7, std::vector<std::uint32_t>(7, 0xFFFFFF));
    EXPECT_EQ(sixel_of(screen, 1, 1, {0, 0, 1, 7}), "\x1bP0;1;0q\"1;1;1;7#0;2;100;100;100#0~-#0@\x1b\\");
}

TEST(SixelImage, AnAreaStartingInsideAScaledPixel) {
    const pc::Screen screen = screen_of(2, 1, {0x0000AA, 0xAA0000});
    // From the second column of the first pixel (scale 3): two of it, then
    // three of the next.
    EXPECT_EQ(sixel_of(screen, 3, 1, {1, 0, 5, 1}),
              "\x1bP0;1;0q\"1;1;5;1#0;2;0;0;67#1;2;67;0;0#0@@$#1??@@@\x1b\\");
}

TEST(SixelImage, AnAreaOutsideThePictureIsNothing) {
    const pc::Screen screen = screen_of(2, 1, {0, 0});
    EXPECT_EQ(sixel_of(screen, 1, 1, {2, 0, 3, 1}), "");
}

}  // namespace
}  // namespace linetrail::host
