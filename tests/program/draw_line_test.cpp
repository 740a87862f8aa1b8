/*
 * Checks line drawing by running it in a small program on a virtual PC and reading the pixels back
 * from the machine's colour memory. The program takes no arguments, so draw passes the drawing
 * through a shared variable, runs the program to its exit and returns the machine with the
 * finished screen. The tests look at the path of a line, the clamping of its endpoints, the
 * packing of pixels into bytes and the choice of colour. A drawing may refer to locals of its
 * test, and those only have to live until draw returns, because the run is over by then.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "display/display_services.h"
#include "machine_run.h"
#include "test_name.h"

namespace linetrail {
namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

std::function<void(DisplayServices&)> g_drawing;

// A tiny program: the services on the 320x200 four-colour screen, the
// drawing under test, then back to DOS.
void drawing_program() {
    DisplayServices services;
    services.start_up();
    services.set_screen_mode(1, 0);
    g_drawing(services);
    platform::exit_to_dos(0);
}

std::unique_ptr<pc::VirtualPc> draw(std::function<void(DisplayServices&)> drawing) {
    g_drawing = std::move(drawing);
    pc::VirtualPc::Config config;
    // Elapsed time is pinned at zero, so real time does not enter the run.
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    auto machine = std::make_unique<pc::VirtualPc>(config);
    const auto result = machine->run(&drawing_program);
    EXPECT_TRUE(result.exited);
    return machine;
}

// The default of -1 collects every non-zero pixel, any other value only the pixels of that colour.
// Background pixels are never collected, not even when colour 0 is asked for.
PixelSet lit_pixels(const pc::VirtualPc& machine, int colour = -1) {
    PixelSet lit;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int c = test_support::pixel_index(machine, x, y);
            if (c != 0 && (colour < 0 || c == colour)) lit.insert({x, y});
        }
    }
    return lit;
}

// The expected pixels form a set, so the plotting order is not compared. Direction can still
// change the path: (0,0) to (2,1) passes through (1,1), but (2,1) to (0,0) passes through (1,0).
struct PathCase {
    const char* name;
    std::int16_t x1, y1, x2, y2;
    PixelSet expected;
};

class DrawLinePathTest : public ::testing::TestWithParam<PathCase> {};

// Take odd_major, (0,0) to (3,1): the error starts at 3 / 2 = 1, grows by the minor distance 1 per
// column, and y moves when it reaches 3. At x = 1 it is 2 and y stays 0; at x = 2 it is 3 and y
// becomes 1.
TEST_P(DrawLinePathTest, PlotsThePath) {
    const PathCase& c = GetParam();
    const auto machine = draw([&c](DisplayServices& s) { s.draw_line(c.x1, c.y1, c.x2, c.y2, 3); });
    EXPECT_EQ(lit_pixels(*machine, 3), c.expected);
}

// Worked by hand from the rule: the first endpoint first, the axis with the
// larger distance leads, the error starts at half the major distance.
INSTANTIATE_TEST_SUITE_P(
    Paths, DrawLinePathTest,
    ::testing::Values(PathCase{"point", 7, 7, 7, 7, {{7, 7}}},
                      PathCase{"shallow", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
                      PathCase{"shallow_reversed", 2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},
                      PathCase{"odd_major", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                      PathCase{"steep", 0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
                      PathCase{"steep_reversed", 1, 2, 0, 0, {{1, 2}, {0, 1}, {0, 0}}},
                      PathCase{"diagonal", 2, 0, 0, 2, {{2, 0}, {1, 1}, {0, 2}}},
                      PathCase{"vertical", 5, 3, 5, 0, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
                      PathCase{"horizontal", 317, 199, 319, 199, {{317, 199}, {318, 199}, {319, 199}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawLineTest, EndpointsAreClampedToTheScreen) {
    // Each coordinate is limited by itself, x to 0-319 and y to 0-199. The line is not cut where
    // it crosses the edge, so its slope differs from the one asked for.
    const auto machine = draw([](DisplayServices& s) { s.draw_line(-5, -9, 400, 300, 2); });
    const PixelSet lit = lit_pixels(*machine);
    EXPECT_TRUE(lit.count({0, 0}));
    EXPECT_TRUE(lit.count({319, 199}));
    // (0,0) to (319,199): x leads, one pixel per column.
    EXPECT_EQ(lit.size(), 320u);
}

TEST(DrawLineTest, ClampedSteepLine) {
    // (-5, -9)-(2, 400) becomes (0, 0)-(2, 199): 200 pixels, one per row.
    const auto machine = draw([](DisplayServices& s) { s.draw_line(-5, -9, 2, 400, 1); });
    const PixelSet lit = lit_pixels(*machine, 1);
    EXPECT_EQ(lit.size(), 200u);
    EXPECT_TRUE(lit.count({0, 0}));
    EXPECT_TRUE(lit.count({2, 199}));
}

TEST(DrawLineTest, PackedTwoBitPixelsInTwoBanks) {
    const auto machine = draw([](DisplayServices& s) {
        s.draw_line(0, 0, 0, 0, 3);  // byte 0, bits 7-6
        s.draw_line(3, 0, 3, 0, 1);  // byte 0, bits 1-0
        s.draw_line(1, 1, 1, 1, 2);  // odd rows start at 2000h
        s.draw_line(4, 2, 4, 2, 2);  // row 2 is the second row of the even bank
        s.draw_line(319, 199, 319, 199, 1);
    });
    const auto& memory = machine->cga().memory();
    // Four pixels share a byte, the leftmost in the top bits. Colour 3 at x = 0 gives C0h and
    // colour 1 at x = 3 gives 01h, together C1h.
    EXPECT_EQ(memory[0], 0xC1);
    EXPECT_EQ(memory[0x2000], 0x20);
    EXPECT_EQ(memory[81], 0x80);
    EXPECT_EQ(memory[0x2000 + 99 * 80 + 79], 0x01);
}

TEST(DrawLineTest, ColourReplacesAndZeroErases) {
    const auto machine = draw([](DisplayServices& s) {
        s.draw_line(0, 0, 3, 0, 3);
        s.draw_line(1, 0, 2, 0, 1);
    });
    // The first line makes the byte FFh, and the second must replace the two middle pixels, giving
    // 11 01 01 11. Merging the colours with OR would leave FFh.
    EXPECT_EQ(machine->cga().memory()[0], 0xD7);  // 3, 1, 1, 3
    const auto erased = draw([](DisplayServices& s) {
        s.draw_line(0, 0, 3, 0, 3);
        s.draw_line(1, 0, 2, 0, 1);
        s.draw_line(0, 0, 3, 0, 0);
    });
    EXPECT_EQ(erased->cga().memory()[0], 0x00);
}

// Colours are signed 16-bit values, but the low byte decides: 258 is 0102h and gives 2, -255 is
// FF01h and gives 1. The low bytes of 4, 255 and -1 are above 3, so the first line's colour is
// used again.
struct ColourCase {
    std::int16_t first, second;
    int expected;  // colour of the second line
};

class DrawLineColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(DrawLineColourTest, LowByteChoosesAndAboveThreeKeepsThePrevious) {
    const ColourCase c = GetParam();
    const auto machine = draw([&c](DisplayServices& s) {
        s.draw_line(0, 0, 0, 0, c.first);
        // This point lies away from the first one, so the pixel read back can only come from this
        // call.
        s.draw_line(10, 10, 10, 10, c.second);
    });
    EXPECT_EQ(test_support::pixel_index(*machine, 10, 10), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Colours, DrawLineColourTest,
                         ::testing::Values(ColourCase{2, 1, 1}, ColourCase{2, 4, 2}, ColourCase{1, 255, 1},
                                           ColourCase{3, 256 + 2, 2}, ColourCase{3, -255, 1},
                                           ColourCase{2, -1, 2}, ColourCase{1, 3, 3}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // value such as -255 cannot go in with its minus sign.
                             return "colour_" + test_support::number_name(info.param.first) + "_then_" +
                                    test_support::number_name(info.param.second);
                         });

}  // namespace
}  // namespace linetrail
