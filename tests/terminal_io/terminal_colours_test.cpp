// The colours a terminal is told, at each depth it may have.
#include "host/terminal_io/terminal_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "colour_depth_name.h"
#include "pc/display_colours.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

struct DepthCase {
    const char* colorterm;
    const char* term;
    ColourDepth depth;
};

class DepthFromEnvironment : public testing::TestWithParam<DepthCase> {};

TEST_P(DepthFromEnvironment, FollowsColortermThenTerm) {
    const DepthCase& c = GetParam();
    EXPECT_EQ(colour_depth_for(c.colorterm, c.term), c.depth) << c.colorterm << " / " << c.term;
}

// COLORTERM settles the matter with truecolor or 24bit: 24bit gives direct even with plain xterm,
// while yes counts for nothing and leaves screen at 16 colours. Without such a value, the TERM
// names ending in 256color give the indexed depth, and an empty pair falls to the lowest.
INSTANTIATE_TEST_SUITE_P(Environments, DepthFromEnvironment,
                         testing::Values(DepthCase{"truecolor", "xterm-256color", ColourDepth::direct},
                                         DepthCase{"24bit", "xterm", ColourDepth::direct},
                                         DepthCase{"", "xterm-256color", ColourDepth::indexed256},
                                         DepthCase{"", "tmux-256color", ColourDepth::indexed256},
                                         DepthCase{"yes", "screen", ColourDepth::ansi16},
                                         DepthCase{"", "xterm", ColourDepth::ansi16},
                                         DepthCase{"", "", ColourDepth::ansi16}),
                         [](const auto& info) {
                             const DepthCase& c = info.param;
                             // An empty value is spelled out as a word, so the test's name still
                             // shows which of the two variables was blank.
                             const auto value = [](const char* text) {
                                 return *text == 0 ? std::string("empty") : test_support::test_name(text);
                             };
                             return "COLORTERM_" + value(c.colorterm) + "_TERM_" + value(c.term);
                         });

// What the expected value means depends on the depth: an ANSI number from 0 to 15, an index into
// the 256-colour table, or the colour itself as 0xRRGGBB.
struct ReductionCase {
    std::uint32_t rgb;
    ColourDepth depth;
    TerminalColour expected;
};

class Reduction : public testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, PicksTheNearestColourTheTerminalHas) {
    const ReductionCase& c = GetParam();
    EXPECT_EQ(reduce_colour(c.rgb, c.depth), c.expected) << std::hex << c.rgb;
}

// In 0xAA5500 the red, 170, is nearest to level 175, step 3, and the green, 85, to 95, step 1,
// hence 16 + 108 + 6 = 130. 0xAAAAAA goes to the grey ramp because its 168 is 2 away per channel
// and the cube's 175 is 5 away. White stays in the cube, since the ramp ends at 238. With direct
// colour the top byte is dropped: 0xFF123456 becomes 0x123456.
INSTANTIATE_TEST_SUITE_P(
    Colours, Reduction,
    testing::Values(
        // The PC's green, red and brown are ANSI green, red and yellow.
        ReductionCase{0x00AA00, ColourDepth::ansi16, 2}, ReductionCase{0xAA0000, ColourDepth::ansi16, 1},
        ReductionCase{0xAA5500, ColourDepth::ansi16, 3}, ReductionCase{0x000000, ColourDepth::ansi16, 0},
        ReductionCase{0x0000AA, ColourDepth::ansi16, 4}, ReductionCase{0xAAAAAA, ColourDepth::ansi16, 7},
        ReductionCase{0x555555, ColourDepth::ansi16, 8}, ReductionCase{0x55FF55, ColourDepth::ansi16, 10},
        ReductionCase{0xFFFFFF, ColourDepth::ansi16, 15}, ReductionCase{0x10A010, ColourDepth::ansi16, 2},
        // 256 colours: cube index 16 + 36 r + 6 g + b, greys 232 + i at 8 + 10 i.
        ReductionCase{0x00AA00, ColourDepth::indexed256, 16 + 6 * 3},
        ReductionCase{0xAA0000, ColourDepth::indexed256, 16 + 36 * 3},
        ReductionCase{0xAA5500, ColourDepth::indexed256, 16 + 36 * 3 + 6 * 1},
        ReductionCase{0x000000, ColourDepth::indexed256, 16},
        ReductionCase{0xFFFFFF, ColourDepth::indexed256, 231},
        ReductionCase{0x808080, ColourDepth::indexed256, 244},
        ReductionCase{0xAAAAAA, ColourDepth::indexed256, 248},
        ReductionCase{0x00AA00, ColourDepth::direct, 0x00AA00},
        ReductionCase{0xFF123456, ColourDepth::direct, 0x123456}),
    [](const auto& info) {
        // The depth is part of the name because the same colour is reduced at several depths, and
        // names within a suite must be unique.
        return test_support::hex(info.param.rgb, 6) + "_in_" + depth_name(info.param.depth);
    });

struct ParameterCase {
    TerminalColour colour;
    ColourDepth depth;
    bool background;
    const char* parameters;
};

class Parameters : public testing::TestWithParam<ParameterCase> {};

TEST_P(Parameters, AreTheRenditionCodesForTheColour) {
    const ParameterCase& c = GetParam();
    std::string out;
    // Only the numbers are appended, without the \x1b[ before them or the m after, so the result
    // is not a complete sequence by itself.
    append_colour_parameters(out, c.colour, c.depth, c.background);
    EXPECT_EQ(out, c.parameters);
}

// With 16 colours, 0 to 7 count from 30, or from 40 for a background, and 8 to 15 from 90 or 100:
// 10 gives 90 + 2 = 92 and 15 gives 100 + 7 = 107. The default colour has codes of its own, 39 and
// 49, which do not follow from its value.
INSTANTIATE_TEST_SUITE_P(Codes, Parameters,
                         testing::Values(ParameterCase{0x00AA00, ColourDepth::direct, false, "38;2;0;170;0"},
                                         ParameterCase{0xAA5500, ColourDepth::direct, true, "48;2;170;85;0"},
                                         ParameterCase{34, ColourDepth::indexed256, false, "38;5;34"},
                                         ParameterCase{16, ColourDepth::indexed256, true, "48;5;16"},
                                         ParameterCase{2, ColourDepth::ansi16, false, "32"},
                                         ParameterCase{0, ColourDepth::ansi16, true, "40"},
                                         ParameterCase{10, ColourDepth::ansi16, false, "92"},
                                         ParameterCase{15, ColourDepth::ansi16, true, "107"},
                                         ParameterCase{kDefaultColour, ColourDepth::direct, false, "39"},
                                         ParameterCase{kDefaultColour, ColourDepth::ansi16, true, "49"}),
                         [](const auto& info) {
                             const ParameterCase& c = info.param;
                             return depth_name(c.depth) + (c.background ? "_background_" : "_foreground_") +
                                    test_support::test_name(c.parameters);
                         });

// The xterm 256-colour table as terminals define it, worked out here from
// its formula rather than taken from the code under test: 16..231 the
// 6x6x6 cube, each level 0 or 55 + 40 n; 232..255 the greys 8 + 10 n. The
// first 16 are the user's to set, so no colour is reduced to them.
std::vector<std::uint32_t> xterm_256_table() {
    // Entries 0 to 15 stay 0, which reads as black, so a search must start at 16 or black would
    // match index 0.
    std::vector<std::uint32_t> table(256, 0);
    // The first step is larger than the rest: the levels are 0, 95, 135, 175, 215 and 255.
    const auto level = [](int n) { return n == 0 ? 0 : 55 + 40 * n; };
    // Blue varies fastest; the last colour, 5, 5, 5, lands at 16 + 180 + 30 + 5 = 231, right
    // before the greys.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table[static_cast<std::size_t>(16 + 36 * r + 6 * g + b)] =
                    static_cast<std::uint32_t>(level(r) << 16 | level(g) << 8 | level(b));
    for (int n = 0; n < 24; ++n) {
        const auto grey = static_cast<std::uint32_t>(8 + 10 * n);
        table[static_cast<std::size_t>(232 + n)] = grey << 16 | grey << 8 | grey;
    }
    return table;
}

int squared_distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Each channel becomes a signed int before the subtraction, since a darker minus a lighter
        // one would wrap in unsigned arithmetic. Bits above the colour's 24 are not looked at.
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        sum += d * d;
    }
    return sum;
}

// Every index of the table as close to `rgb` as any.
std::vector<int> nearest_in_table(std::uint32_t rgb) {
    const std::vector<std::uint32_t> table = xterm_256_table();
    // This is larger than the greatest possible distance, 3 * 255 * 255 = 195075, so index 16
    // always starts the list and the result is never empty.
    int best = 1 << 30;
    std::vector<int> nearest;
    for (int index = 16; index < 256; ++index) {
        const int d = squared_distance(table[static_cast<std::size_t>(index)], rgb);
        // A strictly closer entry discards the earlier ones and an equal one joins them, so best
        // may be lowered only after both checks. For 0x730000 the red, 115, lies 20 from both 95
        // and 135, and the list is 52 and 88.
        if (d < best) nearest.clear();
        if (d <= best) nearest.push_back(index);
        best = std::min(best, d);
    }
    return nearest;
}

// A tie is no failure: any index at the least distance is accepted. The fixed check at the end has
// no tie, because grey 88 at index 240 is 3 away from 85 while the cube's 95 is 10 away.
TEST(Reduction256, GivesEachOfThePcsColoursTheNearestOfTheTerminalsTable) {
    for (const std::uint32_t colour : pc::kCgaColours) {
        const std::vector<int> nearest = nearest_in_table(colour);
        const auto got = static_cast<int>(reduce_colour(colour, ColourDepth::indexed256));
        EXPECT_NE(std::find(nearest.begin(), nearest.end(), got), nearest.end())
            << std::hex << "0x" << colour << std::dec << " became " << got << ", nearest " << nearest.front();
    }
    // Dark grey, which only the grey ramp comes close to.
    EXPECT_EQ(reduce_colour(0x555555, ColourDepth::indexed256), 240u);
}

TEST(Reduction256, GivesEveryColourOfAGridTheNearestOfTheTerminalsTable) {
    // Steps of 17 reach both ends, 0 and 255, in 16 values per channel, so 4096 colours are tried.
    for (std::uint32_t r = 0; r < 256; r += 17)
        for (std::uint32_t g = 0; g < 256; g += 17)
            for (std::uint32_t b = 0; b < 256; b += 17) {
                const std::uint32_t colour = r << 16 | g << 8 | b;
                const std::vector<int> nearest = nearest_in_table(colour);
                const auto got = static_cast<int>(reduce_colour(colour, ColourDepth::indexed256));
                // An ASSERT ends the test at the first wrong colour, where an EXPECT could report
                // thousands.
                ASSERT_NE(std::find(nearest.begin(), nearest.end(), got), nearest.end())
                    << std::hex << "0x" << colour << std::dec << " became " << got << ", nearest "
                    << nearest.front();
            }
}

}  // namespace
}  // namespace linetrail::host
