// A graphics mode's frames given as pixel values and their palette make
// the same GIF, byte for byte, as the same pictures given colour by colour,
// whatever order the palette has the colours in and however it changes;
// with colours new to the table, the same frames.
#include "host/recording/gif_frame_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoded_gif.h"
#include "palette_colours.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

using namespace test_support;

constexpr int kWidth = 16;
constexpr int kHeight = 6;

pc::GraphicsPalette palette_of(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    pc::GraphicsPalette palette;
    palette.colours = {a, b, c, d};
    return palette;
}

pc::Screen looked_up(const IndexedFrame& frame) {
    pc::Screen screen;
    screen.width = frame.width;
    screen.height = frame.height;
    for (const std::uint8_t value : frame.values) screen.pixels.push_back(frame.palette.colours[value]);
    return screen;
}

std::vector<std::uint8_t> whole_file(FrameEncoder& encoder) {
    std::vector<std::uint8_t> file = encoder.take_bytes();
    std::string problem;
    const auto rest = encoder.finish(problem);
    EXPECT_TRUE(rest) << problem;
    if (rest) file.insert(file.end(), rest->begin(), rest->end());
    return file;
}

struct PaletteCase {
    const char* what;
    std::vector<pc::GraphicsPalette> palettes;  // one a frame
    bool same_numbers = true;  // whether the table numbers each new colour as the picture would
};

class IndexedGifFrames : public testing::TestWithParam<PaletteCase> {};

TEST_P(IndexedGifFrames, MakeTheFileTheirPicturesMake) {
    const std::vector<std::uint32_t> table{kBlack, kGreen, kRed, kBrown};
    GifFrameEncoder from_values(kWidth, kHeight, table);
    GifFrameEncoder from_pictures(kWidth, kHeight, table);
    IndexedFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.values.assign(kWidth * kHeight, 0);
    std::string problem;
    for (std::size_t n = 0; n < GetParam().palettes.size(); ++n) {
        const bool same_palette = n > 0 && GetParam().palettes[n].colours == frame.palette.colours;
        frame.palette = GetParam().palettes[n];
        // A few pixels of one row each frame, the palette's change all of them.
        const int row = static_cast<int>(n) % kHeight;
        for (int x = static_cast<int>(n); x < kWidth; x += 3)
            frame.values[row * kWidth + x] = static_cast<std::uint8_t>((n + x) % 4);
        frame.changed = n == 0 || !same_palette ? RowSpan{0, kHeight} : RowSpan{row, row + 1};
        ASSERT_TRUE(from_values.add_frame(frame, 2, problem)) << problem;
        ASSERT_TRUE(from_pictures.add_frame(looked_up(frame), 2, problem)) << problem;
    }
    EXPECT_EQ(from_values.frame_count(), static_cast<int>(GetParam().palettes.size()));
    const std::vector<std::uint8_t> file = whole_file(from_values);
    if (GetParam().same_numbers) {
        EXPECT_EQ(file, whole_file(from_pictures));
        return;
    }
    // Colours new to the table are numbered in palette order here, in the
    // order the picture shows them there: the same frames, coded otherwise.
    const DecodedGif decoded(file);
    const DecodedGif expected(whole_file(from_pictures));
    ASSERT_TRUE(decoded.ok());
    ASSERT_TRUE(expected.ok());
    ASSERT_EQ(decoded->ImageCount, expected->ImageCount);
    for (int f = 0; f < decoded->ImageCount; ++f)
        EXPECT_EQ(decoded.composed(f), expected.composed(f)) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, IndexedGifFrames,
    testing::Values(
        PaletteCase{"the tables own order",
                    {palette_of(kBlack, kGreen, kRed, kBrown), palette_of(kBlack, kGreen, kRed, kBrown),
                     palette_of(kBlack, kGreen, kRed, kBrown)}},
        PaletteCase{"another order throughout",
                    {palette_of(kBrown, kRed, kGreen, kBlack), palette_of(kBrown, kRed, kGreen, kBlack),
                     palette_of(kBrown, kRed, kGreen, kBlack)}},
        PaletteCase{"a colour twice",
                    {palette_of(kBlack, kGreen, kGreen, kBrown), palette_of(kBlack, kGreen, kGreen, kBrown)}},
        PaletteCase{
            "colours outside the table",
            {palette_of(kBlack, kGreen, kRed, kBrown), palette_of(0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA),
             palette_of(0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA)},
            false},
        PaletteCase{"back and forth between orders",
                    {palette_of(kBlack, kGreen, kRed, kBrown), palette_of(kRed, kBlack, kBrown, kGreen),
                     palette_of(kRed, kBlack, kBrown, kGreen), palette_of(kBlack, kGreen, kRed, kBrown),
                     palette_of(kBlack, kGreen, kRed, kBrown), palette_of(kRed, kBlack, kBrown, kGreen)}}),
    [](const testing::TestParamInfo<PaletteCase>& info) { return test_name(info.param.what); });

TEST(GifFrameEncoder, RefusesAnIndexedFrameOfAnotherSize) {
    const std::vector<std::uint32_t> table{kBlack, kGreen};
    GifFrameEncoder encoder(kWidth, kHeight, table);
    IndexedFrame frame;
    frame.width = kWidth * 2;
    frame.height = kHeight;
    frame.values.assign(kWidth * 2 * kHeight, 0);
    frame.palette = palette_of(kBlack, kGreen, kRed, kBrown);
    frame.changed = {0, kHeight};
    std::string problem;
    EXPECT_FALSE(encoder.add_frame(frame, 2, problem));
    EXPECT_EQ(problem, "cannot make the GIF: a frame is not 16x6");
}

}  // namespace
}  // namespace linetrail::host
