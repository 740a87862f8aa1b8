/*
 * Encodes screens as PNG, writes them to a scratch folder and reads them back, comparing size,
 * format and every pixel with the source. Going through a real file lets a separate reader judge
 * the encoder's bytes. Screens whose size and pixels do not make a picture must give no bytes and
 * a reason.
 */
#include "host/files/png_encoder.h"

#include <gtest/gtest.h>

#include "host/files/output_file.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::host {
namespace {

using test_support::Picture;
using test_support::read_png;
using test_support::ScratchDirectory;

// Every size the monitor shows, filled with a pattern in which each pixel
// differs from its neighbours, so a swapped channel or row shows.
TEST(PngEncoder, WritesEightBitRgbThatReadsBackPixelForPixel) {
    const std::pair<int, int> sizes[] = {{320, 200}, {640, 200}, {720, 350}, {1, 1}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        pc::Screen screen;
        screen.width = width;
        screen.height = height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Packed as 0xRRGGBB. At x = 3, y = 2 red is 23, green 2 and blue 3 ^ 2 = 1, which
                // gives 0x170201.
                screen.pixels.push_back(static_cast<std::uint32_t>((x * 7 + y) & 0xFF) << 16 |
                                        static_cast<std::uint32_t>(y & 0xFF) << 8 |
                                        static_cast<std::uint32_t>((x ^ y) & 0xFF));
            }
        }
        std::string problem;
        const auto png = encode_png(screen, problem);
        ASSERT_TRUE(png.has_value()) << problem;

        ScratchDirectory scratch;
        const std::string path = scratch.file("screen.png");
        ASSERT_EQ(write_whole_file(path, *png), "");
        const auto picture = read_png(path, &problem);
        ASSERT_TRUE(picture) << problem;
        ASSERT_EQ(picture->width, width) << problem;
        EXPECT_EQ(picture->height, height);
        EXPECT_EQ(picture->bit_depth, 8);
        EXPECT_EQ(picture->colour_type, 2);  // RGB, no alpha, no palette
        EXPECT_EQ(picture->pixels, screen.pixels);
    }
}

TEST(PngEncoder, KeepsTheExactAdapterColours) {
    // The sixteen colours of the colour adapter, brown included.
    const std::vector<std::uint32_t> colours{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    pc::Screen screen{16, 1, colours};
    std::string problem;
    const auto png = encode_png(screen, problem);
    ASSERT_TRUE(png.has_value()) << problem;
    ScratchDirectory scratch;
    ASSERT_EQ(write_whole_file(scratch.file("colours.png"), *png), "");
    // If the file cannot be read, a default Picture stands in, so the comparison fails instead of
    // reading an empty optional.
    EXPECT_EQ(read_png(scratch.file("colours.png"), &problem).value_or(Picture{}).pixels, colours);
}

TEST(PngEncoder, RefusesAScreenWithoutAPicture) {
    // A screen never filled in, one with three pixels where 2 x 2 needs four, and one of zero
    // width whose pixel count does match its size.
    const pc::Screen screens[] = {pc::Screen{}, pc::Screen{2, 2, {1, 2, 3}}, pc::Screen{0, 5, {}}};
    for (const pc::Screen& screen : screens) {
        std::string problem;
        EXPECT_FALSE(encode_png(screen, problem).has_value());
        EXPECT_FALSE(problem.empty());
    }
}

}  // namespace
}  // namespace linetrail::host
