// The GIF animation read back by giflib's own decoder.
#include "host/recording/gif_animation.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decoded_gif.h"
#include "palette_colours.h"
#include "screen_pictures.h"

namespace linetrail::host {
namespace {

using test_support::kBlack;
using test_support::kBrown;
using test_support::kGreen;
using test_support::kRed;
constexpr std::uint32_t kPalette[] = {kBlack, kGreen, kRed, kBrown};

using test_support::filled_screen;
using test_support::set_pixel;

std::vector<std::uint8_t> finished(GifAnimation& animation) {
    std::string problem;
    auto file = animation.finish(problem);
    EXPECT_TRUE(file.has_value()) << problem;
    return file.value_or(std::vector<std::uint8_t>{});
}

TEST(GifAnimation, LoopsForeverWithThePaletteAsItsTable) {
    GifAnimation animation(8, 4, kPalette);
    std::string problem;
    ASSERT_TRUE(animation.add_frame(filled_screen(8, 4, kBlack), 2, problem)) << problem;
    const auto bytes = finished(animation);
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    DecodedGif gif(bytes);
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(gif->SWidth, 8);
    EXPECT_EQ(gif->SHeight, 4);
    EXPECT_EQ(gif.loop_count(), 0);
    // Four colours, a table of four: a frame's transparent index is one of
    // the colours none of its changed pixels takes.
    ASSERT_NE(gif->SColorMap, nullptr);
    EXPECT_EQ(gif->SColorMap->ColorCount, 4);
    const GifColorType& brown = gif->SColorMap->Colors[3];
    EXPECT_EQ((brown.Red << 16) | (brown.Green << 8) | brown.Blue, static_cast<int>(kBrown));
}

TEST(GifAnimation, LaterFramesHoldTheChangedRectangleWithUnchangedPixelsTransparent) {
    GifAnimation animation(16, 10, kPalette);
    std::string problem;
    pc::Screen screen = filled_screen(16, 10, kBlack);
    ASSERT_TRUE(animation.add_frame(screen, 2, problem));
    set_pixel(screen, 3, 2, kGreen);
    set_pixel(screen, 9, 6, kRed);
    ASSERT_TRUE(animation.add_frame(screen, 3, problem));
    const pc::Screen second = screen;
    ASSERT_TRUE(animation.add_frame(screen, 4, problem));  // nothing changed
    set_pixel(screen, 3, 2, kBlack);
    ASSERT_TRUE(animation.add_frame(screen, 5, problem));
    EXPECT_EQ(animation.frame_count(), 4);

    DecodedGif gif(finished(animation));
    ASSERT_TRUE(gif.ok());
    ASSERT_EQ(gif->ImageCount, 4);
    const GifImageDesc& first = gif->SavedImages[0].ImageDesc;
    EXPECT_EQ((std::vector{first.Left, first.Top, first.Width, first.Height}), (std::vector{0, 0, 16, 10}));
    const GifImageDesc& changed = gif->SavedImages[1].ImageDesc;
    EXPECT_EQ((std::vector{changed.Left, changed.Top, changed.Width, changed.Height}),
              (std::vector{3, 2, 7, 5}));
    // Only green and red pixels changed: black, the first colour free, is
    // the transparent index. Inside the rectangle, what did not change is
    // transparent.
    EXPECT_EQ(gif.control(1).TransparentColor, 0);
    EXPECT_EQ(gif->SavedImages[1].RasterBits[1], 0);
    const GifImageDesc& same = gif->SavedImages[2].ImageDesc;
    EXPECT_EQ(same.Width * same.Height, 1);
    const GifImageDesc& one = gif->SavedImages[3].ImageDesc;
    EXPECT_EQ((std::vector{one.Left, one.Top, one.Width, one.Height}), (std::vector{3, 2, 1, 1}));

    EXPECT_EQ(gif.composed(1), second.pixels);
    EXPECT_EQ(gif.composed(2), second.pixels);
    EXPECT_EQ(gif.composed(3), screen.pixels);
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(gif.control(frame).DelayTime, 2 + frame);
        EXPECT_EQ(gif.control(frame).DisposalMode, DISPOSE_DO_NOT);
    }
}

TEST(GifAnimation, AColourOutsideTheTableGetsTheFrameItsOwnTable) {
    GifAnimation animation(4, 4, kPalette);
    std::string problem;
    pc::Screen screen = filled_screen(4, 4, kBlack);
    ASSERT_TRUE(animation.add_frame(screen, 2, problem));
    set_pixel(screen, 1, 1, 0xFFFF55);
    set_pixel(screen, 2, 1, kGreen);
    ASSERT_TRUE(animation.add_frame(screen, 2, problem)) << problem;
    const pc::Screen second = screen;
    // Then a frame that changes only colours of the global table goes back to it.
    set_pixel(screen, 3, 3, kRed);
    ASSERT_TRUE(animation.add_frame(screen, 2, problem)) << problem;
    DecodedGif gif(finished(animation));
    ASSERT_TRUE(gif.ok());
    ASSERT_EQ(gif->ImageCount, 3);
    EXPECT_NE(gif->SavedImages[1].ImageDesc.ColorMap, nullptr);
    EXPECT_EQ(gif.composed(1), second.pixels);
    EXPECT_EQ(gif->SavedImages[2].ImageDesc.ColorMap, nullptr);
    EXPECT_EQ(gif.composed(2), screen.pixels);
}

// The bytes taken while frames are added, then the rest from finish(), are
// the file an animation makes when nothing is taken before the end.
TEST(GifAnimation, BytesTakenAlongTheWayAndTheRestMakeTheSameFile) {
    GifAnimation whole(16, 10, kPalette);
    GifAnimation streamed(16, 10, kPalette);
    std::vector<std::uint8_t> taken;
    std::string problem;
    pc::Screen screen = filled_screen(16, 10, kBlack);
    EXPECT_EQ(streamed.bytes_made(), 0u);
    for (int frame = 0; frame < 12; ++frame) {
        set_pixel(screen, frame, frame % 10, frame % 2 ? kGreen : kRed);
        ASSERT_TRUE(whole.add_frame(screen, 2, problem)) << problem;
        ASSERT_TRUE(streamed.add_frame(screen, 2, problem)) << problem;
        if (frame % 3 == 0) {
            EXPECT_GT(streamed.bytes_made(), 0u);
            const std::vector<std::uint8_t> bytes = streamed.take_bytes();
            taken.insert(taken.end(), bytes.begin(), bytes.end());
            EXPECT_EQ(streamed.bytes_made(), 0u);
        }
    }
    const std::vector<std::uint8_t> rest = finished(streamed);
    taken.insert(taken.end(), rest.begin(), rest.end());
    const std::vector<std::uint8_t> file = finished(whole);
    EXPECT_EQ(taken, file);
    DecodedGif gif(taken);
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(gif->ImageCount, 12);
    EXPECT_EQ(gif.composed(11), screen.pixels);
}

TEST(GifAnimation, RefusesAFrameOfAnotherSize) {
    GifAnimation animation(4, 4, kPalette);
    std::string problem;
    EXPECT_FALSE(animation.add_frame(filled_screen(5, 4, kBlack), 2, problem));
    EXPECT_NE(problem.find("4x4"), std::string::npos) << problem;
    std::string later;
    EXPECT_FALSE(animation.finish(later).has_value());
    EXPECT_FALSE(later.empty());
}

TEST(GifAnimation, WithoutFramesThereIsNoFile) {
    GifAnimation animation(4, 4, kPalette);
    std::string problem;
    EXPECT_FALSE(animation.finish(problem).has_value());
    EXPECT_FALSE(problem.empty());
}

// Frames whose every pixel giflib's decoder must give back exactly, each
// case pressing on one part of the compressor and the choice of tables.
struct FrameCase {
    const char* name;
    std::vector<std::uint32_t> colours;
    int width;
    int height;
    int frames;
    // The colour of pixel (x, y) in frame f.
    std::uint32_t (*colour)(const std::vector<std::uint32_t>& colours, int x, int y, int f);
};

std::uint32_t noise(int x, int y, int f) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                      static_cast<std::uint32_t>(f) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

class DecodedFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(DecodedFrames, EveryFrameDecodesToExactlyItsPixels) {
    const FrameCase& c = GetParam();
    GifAnimation animation(c.width, c.height, c.colours);
    std::vector<pc::Screen> shown;
    std::string problem;
    for (int f = 0; f < c.frames; ++f) {
        pc::Screen screen = filled_screen(c.width, c.height, kBlack);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) set_pixel(screen, x, y, c.colour(c.colours, x, y, f));
        ASSERT_TRUE(animation.add_frame(screen, 2, problem)) << problem;
        shown.push_back(screen);
    }
    DecodedGif gif(finished(animation));
    ASSERT_TRUE(gif.ok());
    ASSERT_EQ(gif->ImageCount, c.frames);
    for (int f = 0; f < c.frames; ++f) EXPECT_EQ(gif.composed(f), shown[f].pixels) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(
    Compressor, DecodedFrames,
    testing::Values(
        // More codes than the table holds: the table starts over mid-image.
        FrameCase{"NoiseFillsTheCodeTable",
                  {kBlack, kGreen, kRed, kBrown},
                  160,
                  120,
                  3,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      return colours[noise(x, y, f) % 4];
                  }},
        // Long runs: strings grow long, codes widen to twelve bits.
        FrameCase{"LongRunsOfOneColour",
                  {kBlack, kGreen, kRed, kBrown},
                  300,
                  200,
                  2,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      return colours[((x + f * 7) / 90 + y / 50) % 4];
                  }},
        // A line moves over a background with other lines: unchanged pixels
        // of every colour beside changed ones, the transparent index one of
        // the colours no changed pixel takes.
        FrameCase{"LinesOverLines",
                  {kBlack, kGreen, kRed, kBrown},
                  64,
                  48,
                  12,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      if (x == y + f) return colours[1 + f % 3];
                      if ((x + 2 * y) % 11 == 0) return colours[1 + (x / 8) % 3];
                      return colours[0];
                  }},
        // Every colour changes in one frame: no colour is free for transparency.
        FrameCase{"EveryColourChanges",
                  {kBlack, kGreen, kRed, kBrown},
                  16,
                  8,
                  4,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      return colours[(x + y + f) % 4];
                  }},
        // Rows whose width is no multiple of eight: the pixels compared
        // eight at a time end in a few compared one by one.
        FrameCase{"WidthsNotAMultipleOfEight",
                  {kBlack, kGreen, kRed, kBrown},
                  13,
                  7,
                  6,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      if (x == (y * 3 + f) % 13 || x == 12 - f) return colours[1 + f % 3];
                      return colours[(x + y) % 9 == 0 ? 2 : 0];
                  }},
        // A field of one colour that new lines of the same colour cross:
        // unchanged pixels between changed ones of their colour, and
        // others beside them of other colours.
        FrameCase{"LinesOfTheFieldsOwnColour",
                  {kBlack, kGreen, kRed, kBrown},
                  48,
                  40,
                  10,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      if (x < 10 + f * 2) return colours[1];
                      if ((x + y) % (3 + f % 4) == 0) return colours[1 + (f + y) % 3];
                      return colours[y % 5 == f % 5 ? 3 : 1];
                  }},
        // A whole screen of one colour, then a pixel changing at opposite
        // corners: a rectangle of runs far longer than any code.
        FrameCase{"RunsLongerThanAnyCode",
                  {kBlack, kGreen, kRed, kBrown},
                  320,
                  200,
                  4,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      if ((x == 0 && y == 0) || (x == 319 && y == 199)) return colours[f % 4];
                      return colours[0];
                  }},
        // Tables with room to spare (3 colours in 4 entries, 5 to 7 in 8):
        // the transparent index is the free entry, never a colour a changed
        // pixel takes, though every colour changes in every frame.
        FrameCase{"ThreeColoursEveryOneChanging",
                  {kBlack, kGreen, kRed},
                  24,
                  16,
                  5,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      return colours[noise(x, y, f) % 3];
                  }},
        FrameCase{"FiveColoursEveryOneChanging",
                  {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000},
                  24,
                  16,
                  5,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      return colours[noise(x, y, f) % 5];
                  }},
        FrameCase{"SixColoursEveryOneChanging",
                  {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA},
                  24,
                  16,
                  5,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      return colours[noise(x, y, f) % 6];
                  }},
        FrameCase{"SevenColoursEveryOneChanging",
                  {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500},
                  24,
                  16,
                  5,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      return colours[noise(x, y, f) % 7];
                  }},
        // Two colours, the smallest code size; then sixteen.
        FrameCase{"TwoColours",
                  {kBlack, kGreen},
                  40,
                  30,
                  5,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      return colours[noise(x, y, f / 2) % 2];
                  }},
        FrameCase{"SixteenColours",
                  {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA, 0x555555,
                   0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF},
                  90,
                  70,
                  4,
                  [](const std::vector<std::uint32_t>& colours, int x, int y, int f) {
                      return colours[(x / 3 + y / 5 + (f > 1 ? noise(x, y, f) % 3 : 0)) % 16];
                  }}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// Unchanged pixels in a gap between two changed ones of their own colour
// are coded as that colour (the run goes on through them); those in a gap
// with another colour in it are transparent.
TEST(GifAnimation, UnchangedPixelsBetweenChangedOnesOfTheirColourAreThatColour) {
    constexpr int kWidth = 16;
    GifAnimation animation(kWidth, 2, kPalette);
    std::string problem;
    // Black, with green at 3-5 and 10-11.
    pc::Screen screen = filled_screen(kWidth, 2, kBlack);
    for (const int x : {3, 4, 5, 10, 11}) set_pixel(screen, x, 0, kGreen);
    ASSERT_TRUE(animation.add_frame(screen, 2, problem)) << problem;
    const pc::Screen first = screen;
    // Green at 2, 6, 8 and 12: the gaps 3-5 (green), 7 (black) and 9-11
    // (black and green). Black, the first colour no changed pixel takes, is
    // the transparent index.
    for (const int x : {2, 6, 8, 12}) set_pixel(screen, x, 0, kGreen);
    ASSERT_TRUE(animation.add_frame(screen, 2, problem)) << problem;

    DecodedGif gif(finished(animation));
    ASSERT_TRUE(gif.ok());
    ASSERT_EQ(gif->ImageCount, 2);
    EXPECT_EQ(gif.composed(0), first.pixels);
    EXPECT_EQ(gif.composed(1), screen.pixels);
    const SavedImage& changed = gif->SavedImages[1];
    ASSERT_EQ((std::vector{changed.ImageDesc.Left, changed.ImageDesc.Top, changed.ImageDesc.Width,
                           changed.ImageDesc.Height}),
              (std::vector{2, 0, 11, 1}));
    const int t = gif.control(1).TransparentColor;
    ASSERT_EQ(t, 0);
    // x = 2 ... 12: one run of green to 6, transparent 7, green 8,
    // transparent 9-11 (the green there too), green 12.
    const std::vector<int> expected{1, 1, 1, 1, 1, t, 1, t, t, t, 1};
    EXPECT_EQ(std::vector<int>(changed.RasterBits, changed.RasterBits + 11), expected);
}

// A picture given as colour numbers, only some rows said to have changed,
// decodes as the same picture given whole.
TEST(GifAnimation, NumberedFramesWithTheRowsThatChangedMatchWholePictures) {
    constexpr int kWidth = 20;
    constexpr int kHeight = 12;
    GifAnimation numbered(kWidth, kHeight, kPalette);
    std::vector<std::uint8_t> numbers(kWidth * kHeight, 0);
    std::string problem;
    ASSERT_TRUE(numbered.add_numbered_frame(numbers, 0, kHeight, 2, problem)) << problem;
    std::vector<std::vector<std::uint32_t>> expected{std::vector<std::uint32_t>(kWidth * kHeight, kBlack)};
    for (int f = 1; f <= 5; ++f) {
        const int row = (f * 5) % kHeight;
        for (int x = f; x < kWidth; x += 3) numbers[row * kWidth + x] = static_cast<std::uint8_t>(f % 4);
        ASSERT_TRUE(numbered.add_numbered_frame(numbers, row, row + 1, 2, problem)) << problem;
        std::vector<std::uint32_t> pixels;
        for (const std::uint8_t number : numbers) pixels.push_back(kPalette[number]);
        expected.push_back(pixels);
    }
    EXPECT_EQ(numbered.colour_number(kRed), 2);
    DecodedGif gif(finished(numbered));
    ASSERT_TRUE(gif.ok());
    ASSERT_EQ(gif->ImageCount, 6);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(gif.composed(f), expected[f]) << "frame " << f;
}

}  // namespace
}  // namespace linetrail::host
