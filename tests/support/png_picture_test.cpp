/*
 * Checks the PNG reader and both picture comparisons against data whose right answer is known
 * without them. A byte array goes through write() into a scratch directory and back through
 * read_png, whole or cut short, and a text file takes its place once. The comparison tests need no
 * file: two_by_one builds the pictures for exact differences, while numbered_screen and drawn
 * build those for scaled ones, with by_start and by_centre as two ways a scaler may round.
 */
#include "png_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "scratch_directory.h"

namespace linetrail::test_support {
namespace {

// A 3x2 RGB picture written byte by byte from the file format (signature,
// IHDR, one zlib-compressed IDAT of filter-0 rows, IEND), not by libpng:
// red, green, blue on the first row; white, black, brown on the second.
constexpr std::array<std::uint8_t, 78> kThreeByTwo{
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12, 0x16, 0xF1,
    0x4D, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x58, 0xC5, 0xC0, 0xC0,
    0x00, 0xC1, 0xFF, 0xFF, 0xFF, 0x07, 0xD1, 0xA1, 0x0C, 0x00, 0x38, 0x86, 0x05, 0xFB, 0x7C, 0xFA,
    0x21, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Stores the first `bytes` bytes of kThreeByTwo, so a smaller count makes a truncated file. The
// count must not exceed the array's size, as the bytes are read straight from its memory.
std::string write(const ScratchDirectory& scratch, const std::string& name, std::size_t bytes) {
    const std::string path = scratch.file(name);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // caller opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(kThreeByTwo.data()), static_cast<std::streamsize>(bytes));
    return path;
}

TEST(ReadPng, GivesThePixelsRowByRowAndTheHeader) {
    ScratchDirectory scratch;
    std::string problem;
    const auto picture = read_png(write(scratch, "picture.png", kThreeByTwo.size()), &problem);
    // The optional is dereferenced from here on, so the test has to stop when nothing was read.
    ASSERT_TRUE(picture) << problem;
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(picture->bit_depth, 8);
    EXPECT_EQ(picture->colour_type, 2);
    EXPECT_EQ(picture->pixels,
              (std::vector<std::uint32_t>{0xAA0000, 0x00AA00, 0x0000AA, 0xFFFFFF, 0x000000, 0xAA5500}));
    // Column 2 of row 1 is index 1 * 3 + 2 = 5, the last of the six pixels.
    EXPECT_EQ(picture->at(2, 1), 0xAA5500u);
    EXPECT_EQ(colours_of(*picture),
              (std::vector<std::uint32_t>{0x000000, 0x0000AA, 0x00AA00, 0xAA0000, 0xAA5500, 0xFFFFFF}));
}

TEST(ReadPng, RefusesAMissingATruncatedAndAForeignFile) {
    ScratchDirectory scratch;
    std::string problem;
    EXPECT_FALSE(read_png(scratch.file("missing.png"), &problem));
    EXPECT_NE(problem, "");
    // Without this the message from the missing file would satisfy the next check too.
    problem.clear();
    // 60 of the 78 bytes keep the signature but lose the closing IEND chunk.
    EXPECT_FALSE(read_png(write(scratch, "truncated.png", 60), &problem));
    EXPECT_NE(problem, "");
    std::ofstream(scratch.file("text.png")) << "not a picture at all, only some text in a file";
    EXPECT_FALSE(read_png(scratch.file("text.png"), &problem));
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(problem.rfind("not a PNG file", 0), 0u) << problem;
    EXPECT_FALSE(read_png(scratch.file("text.png")));  // no reason asked for
}

// The header fields stay 0 here, as these pictures never came from a file.
Picture two_by_one(std::uint32_t left, std::uint32_t right) {
    Picture picture;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {left, right};
    return picture;
}

TEST(DescribeDifference, IsEmptyForEqualPicturesAndOtherwiseSaysWhere) {
    EXPECT_EQ(describe_difference(two_by_one(0, 0x00AA00), two_by_one(0, 0x00AA00)), "");
    // Black stays black and 00AA00 always stands where AA0000 does, one colour for one, so the
    // pattern counts as the same.
    EXPECT_EQ(describe_difference(two_by_one(0, 0x00AA00), two_by_one(0, 0xAA0000)),
              "1 pixels differ; the first at (1, 0): 00AA00, expected AA0000; the colour pattern is the same "
              "(only the colour values differ)");
    // Here black on the left matches black, but black on the right matches AA0000: one colour
    // would have to stand for two, which breaks the pattern.
    EXPECT_EQ(
        describe_difference(two_by_one(0, 0), two_by_one(0, 0xAA0000)),
        "1 pixels differ; the first at (1, 0): 000000, expected AA0000; the colour pattern is different");
    // The same two pixels in the other shape: the pixel lists are equal, so only the sizes can
    // tell the pictures apart.
    Picture wide = two_by_one(0, 0);
    wide.width = 1;
    wide.height = 2;
    EXPECT_EQ(describe_difference(wide, two_by_one(0, 0)), "size 1x2, expected 2x1");
}

// A screen of distinct colours, one a pixel, so that any pixel shown in the
// wrong place is seen.
Picture numbered_screen(int width, int height) {
    // The colours are multiples of 7919 and must stay within 24 bits; for 32x20 the largest is 639
    // * 7919 = 5060241, well below 0x1000000.
    Picture screen{width, height, 8, 2, {}};
    for (int i = 0; i < width * height; ++i) screen.pixels.push_back(static_cast<std::uint32_t>(i * 7919));
    return screen;
}

// `screen` drawn at `width` x `height`, each pixel showing the source pixel
// `pick` chooses for its row and column.
Picture drawn(const Picture& screen, int width, int height, int (*pick)(int at, int size, int source_size)) {
    Picture picture{width, height, 8, 2, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(screen.at(pick(x, width, screen.width), pick(y, height, screen.height)));
    }
    return picture;
}

// Rounds down from the pixel's leading edge. For 20 rows drawn as 24, row 1 gives 1 * 20 / 24 = 0.
// As `at` is below `size`, the result stays below `source_size`.
int by_start(int at, int size, int source_size) {
    return at * source_size / size;
}
// Samples at the pixel's middle, (at + 1/2) / size, doubled to stay in integers. Row 1 of 24 gives
// 3 * 20 / 48 = 1, where by_start gives 0: that row covers 0.83 to 1.67 of the source and so
// crosses an edge, which is why the comparison must accept both.
int by_centre(int at, int size, int source_size) {
    return (2 * at + 1) * source_size / (2 * size);
}

TEST(DescribeScaledDifference, AcceptsTheScreenAtItsOwnSizeAndDrawnLargerEitherWay) {
    const Picture screen = numbered_screen(32, 20);
    EXPECT_EQ(describe_scaled_difference(screen, screen), "");
    for (const auto pick : {by_start, by_centre}) {
        EXPECT_EQ(describe_scaled_difference(drawn(screen, 96, 60, pick), screen), "") << "3 times";
        // The width stays as it is and 20 rows become 24, a factor of 1.2, so some rows straddle
        // two source rows.
        EXPECT_EQ(describe_scaled_difference(drawn(screen, 32, 24, pick), screen), "") << "4:3";
        EXPECT_EQ(describe_scaled_difference(drawn(screen, 96, 72, pick), screen), "") << "4:3, 3 times";
    }
}

TEST(DescribeScaledDifference, SaysWhereAPixelDiffers) {
    const Picture screen = numbered_screen(32, 20);
    Picture picture = drawn(screen, 64, 40, by_start);
    // Flips the lowest bit of each channel at column 5, row 3. At twice the size no pixel crosses
    // an edge, so all 64 * 40 = 2560 are compared and exactly this one differs.
    picture.pixels[static_cast<std::size_t>(3 * 64 + 5)] ^= 0x010101;
    const std::string difference = describe_scaled_difference(picture, screen);
    EXPECT_EQ(difference.rfind("1 of 2560 pixels compared differ; the first at 5,3 ", 0), 0u) << difference;
    Picture shifted = screen;
    // Rotating by one row's 32 pixels moves each row up by one and the top row to the bottom. The
    // set of colours is unchanged, so only a check of positions notices.
    std::rotate(shifted.pixels.begin(), shifted.pixels.begin() + 32, shifted.pixels.end());
    EXPECT_NE(describe_scaled_difference(shifted, screen), "");
}

}  // namespace
}  // namespace linetrail::test_support
