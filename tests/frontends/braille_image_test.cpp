// The monitor's pixels as braille cells: which dots, which character, which
// colour, and how a picture too large for the terminal keeps every lit pixel.
#include "host/frontends/terminal/braille_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/frontends/terminal/diff_writer.h"
#include "host/frontends/terminal/terminal_picture.h"
#include "palette_colours.h"
#include "screen_pictures.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

using test_support::kBlack;
using test_support::kBrown;
using test_support::kGreen;
using test_support::kRed;

pc::Screen blank_screen(int width, int height, std::uint32_t colour = kBlack) {
    return test_support::filled_screen(width, height, colour);
}

using test_support::set_pixel;

// A 2x4 block drawn as four rows of two characters: '.' unlit, 'g' green,
// 'r' red, 'b' brown.
struct BlockCase {
    // Top row first; each string must hold at least two characters, since the test reads columns 0
    // and 1 of every row.
    const char* rows[4];
    char32_t character;
    // Checked only when the block lights a dot, so the value in the all-unlit case has no effect.
    std::uint32_t colour;
};

// Any other letter, '.' included, gives black, which is the background here and so leaves its dot
// unlit.
std::uint32_t colour_of(char c) {
    switch (c) {
        case 'g':
            return kGreen;
        case 'r':
            return kRed;
        case 'b':
            return kBrown;
        default:
            return kBlack;
    }
}

class BrailleBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(BrailleBlocks, BecomeTheirCharacterInTheColourOfMostDots) {
    const BlockCase& c = GetParam();
    // With as many dots as pixels, a cell covers exactly 2x4 pixels, hence 160 columns and 50
    // rows. Cell (7, 3) therefore starts at pixel (14, 12).
    pc::Screen screen = blank_screen(320, 200);
    // The block at cell (7, 3): pixels x 14..15, y 12..15.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 2; ++column)
            set_pixel(screen, 14 + column, 12 + row, colour_of(c.rows[row][column]));
    }
    BrailleImage image;
    encode_braille(screen, {320, 200}, image);
    ASSERT_EQ(image.columns, 160);
    ASSERT_EQ(image.rows, 50);
    const BrailleCell& cell = image.at(7, 3);
    EXPECT_EQ(braille_character(cell.dots), c.character)
        << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2] << "/" << c.rows[3];
    // A cell without dots has no lit pixel to take a colour from, so its colour is left open.
    if (cell.dots != 0) {
        EXPECT_EQ(cell.colour, c.colour);
    }
    // At most eight of the 64000 pixels are lit, so black stays the most common colour.
    EXPECT_EQ(image.background, kBlack);
    // Nothing leaks into the neighbours.
    EXPECT_EQ(image.at(6, 3).dots, 0);
    EXPECT_EQ(image.at(8, 3).dots, 0);
    EXPECT_EQ(image.at(7, 2).dots, 0);
    EXPECT_EQ(image.at(7, 4).dots, 0);
}

// The character is U+2800 plus one bit for each lit dot. The red zigzag lights dots 1, 5, 3 and 8:
// 0x01 + 0x10 + 0x04 + 0x80 = 0x95, so U+2895. The colour is chosen by count among the lit pixels
// only; unlit ones have no vote.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BrailleBlocks,
    testing::Values(BlockCase{{"..", "..", "..", ".."}, U'\u2800', kBlack},
                    BlockCase{{"g.", "..", "..", ".."}, U'\u2801', kGreen},  // dot 1
                    BlockCase{{"..", "g.", "..", ".."}, U'\u2802', kGreen},  // dot 2
                    BlockCase{{"..", "..", "g.", ".."}, U'\u2804', kGreen},  // dot 3
                    BlockCase{{".g", "..", "..", ".."}, U'\u2808', kGreen},  // dot 4
                    BlockCase{{"..", ".g", "..", ".."}, U'\u2810', kGreen},  // dot 5
                    BlockCase{{"..", "..", ".g", ".."}, U'\u2820', kGreen},  // dot 6
                    BlockCase{{"..", "..", "..", "g."}, U'\u2840', kGreen},  // dot 7
                    BlockCase{{"..", "..", "..", ".g"}, U'\u2880', kGreen},  // dot 8
                    BlockCase{{"gg", "gg", "gg", "gg"}, U'\u28FF', kGreen},  // all eight
                    BlockCase{{"g.", "g.", "g.", "g."}, U'\u2847', kGreen},  // the left column
                    BlockCase{{"r.", ".r", "r.", ".r"}, U'\u2895', kRed},
                    BlockCase{{"gr", "r.", "..", ".."}, U'\u280B', kRed},    // two red, one green
                    BlockCase{{"bg", "gb", "b.", ".."}, U'\u281F', kBrown},  // three brown, two green
                    BlockCase{{"gr", "..", "..", ".."}, U'\u2809', kGreen},  // a tie: the first seen
                    BlockCase{{"..", "..", "..", "rg"}, U'\u28C0', kRed}),
    [](const auto& info) {
        // The rows as they are drawn, with 0 for an unlit pixel.
        std::string name = "U";
        name += test_support::hex(info.param.character, 4);
        name += "_from";
        for (const char* row : info.param.rows) {
            name += '_';
            // GoogleTest allows only letters, digits and underscores in a parameter's name, so '.'
            // cannot stay; the row "g." becomes "g0".
            for (const char* c = row; *c != 0; ++c) name += *c == '.' ? '0' : *c;
        }
        return name;
    });

TEST(BrailleImage, TakesTheMostCommonColourAsTheBackground) {
    pc::Screen screen = blank_screen(320, 200, 0x0000AA);  // a blue background
    set_pixel(screen, 0, 0, kGreen);
    BrailleImage image;
    encode_braille(screen, {320, 200}, image);
    EXPECT_EQ(image.background, 0x0000AAu);
    EXPECT_EQ(image.at(0, 0).dots, braille_dot_bit(0, 0));
    // This cell holds nothing but blue pixels: being coloured is not enough to light a dot, a
    // pixel must differ from the background.
    EXPECT_EQ(image.at(1, 0).dots, 0);
}

TEST(BrailleImage, FindsTheBackgroundAgainWhenItChanges) {
    BrailleImage image;  // one image for several pictures, as the front end keeps it
    pc::Screen black = blank_screen(320, 200);
    set_pixel(black, 5, 5, kGreen);
    encode_braille(black, {320, 200}, image);
    EXPECT_EQ(image.background, kBlack);
    pc::Screen blue = blank_screen(320, 200, 0x0000AA);
    set_pixel(blue, 5, 5, kGreen);
    // The image still holds black as its background from the picture before. If that were kept,
    // nearly every blue pixel would count as lit, and the count below would be far above 1.
    encode_braille(blue, {320, 200}, image);
    EXPECT_EQ(image.background, 0x0000AAu);
    int lit = 0;
    for (const BrailleCell& cell : image.cells) lit += cell.dots != 0;
    EXPECT_EQ(lit, 1);
    // Pixel (5, 5) lies in cell (5 / 2, 5 / 4) = (2, 1), at dot (5 % 2, 5 % 4) = (1, 1) within it.
    EXPECT_EQ(image.at(2, 1).dots, braille_dot_bit(1, 1));
}

struct TerminalCase {
    int columns;
    int rows;
    // A size of 0x0 means that the terminal is too small for a picture.
    DotSize dots;
};

class DotsForTerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(DotsForTerminal, AreThe320By200PictureOrTheLargestOfItsShapeThatFits) {
    const TerminalCase& c = GetParam();
    const DotSize dots = braille_dots_for_terminal(c.columns, c.rows);
    EXPECT_EQ(dots, c.dots) << c.columns << "x" << c.rows;
    // Both divisions round up, because a partly used cell still takes a whole place: 153 dots need
    // 77 columns, and 199 dots need 50 rows.
    if (dots.width > 0) {
        EXPECT_LE((dots.width + 1) / 2, c.columns);
        EXPECT_LE((dots.height + 3) / 4, c.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DotsForTerminal,
                         testing::Values(TerminalCase{160, 50, {320, 200}}, TerminalCase{250, 80, {320, 200}},
                                         TerminalCase{159, 50, {318, 199}}, TerminalCase{160, 49, {313, 196}},
                                         TerminalCase{80, 24, {153, 96}}, TerminalCase{40, 12, {76, 48}},
                                         TerminalCase{39, 50, {0, 0}}, TerminalCase{160, 11, {0, 0}}),
                         [](const auto& info) {
                             const TerminalCase& c = info.param;
                             return std::to_string(c.columns) + "x" + std::to_string(c.rows) +
                                    "_cells_hold_" + std::to_string(c.dots.width) + "x" +
                                    std::to_string(c.dots.height) + "_dots";
                         });

// Every single lit pixel, wherever it is, still lights a dot when the picture
// is scaled down, and the dot is the one in its place.
struct ScaledCase {
    int width;
    int height;
    DotSize dots;
};

class ScaledDown : public testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledDown, LosesNoLitPixel) {
    const ScaledCase& c = GetParam();
    // One image serves all the pictures of a case, so a dot left over from the picture before
    // would show up in the count of lit cells.
    BrailleImage image;
    // A step of 23 is no multiple of the four dot rows in a cell, so the samples fall at varying
    // heights within cells. The columns include both edges, and the last row is tried as well,
    // where a rounding slip would lose a pixel or run past the image.
    for (int y = 0; y < c.height; y += 23) {
        for (int x : {0, 1, c.width / 3, c.width / 2 + 1, c.width - 2, c.width - 1}) {
            for (int yy : {y, c.height - 1}) {
                pc::Screen screen = blank_screen(c.width, c.height);
                set_pixel(screen, x, yy, kGreen);
                encode_braille(screen, c.dots, image);
                // Integer division rounds down, so the last pixel stays inside: x 319 of 320 in 76
                // dots gives 319 * 76 / 320 = 75, the right-hand dot of cell column 37.
                const int dot_x = x * c.dots.width / c.width;
                const int dot_y = yy * c.dots.height / c.height;
                int lit = 0;
                for (const BrailleCell& cell : image.cells) lit += cell.dots != 0;
                // One lit cell, together with the single bit expected in it below, means that
                // exactly one dot is lit in the whole image.
                ASSERT_EQ(lit, 1) << x << "," << yy;
                const BrailleCell& cell = image.at(dot_x / 2, dot_y / 4);
                ASSERT_EQ(cell.dots, braille_dot_bit(dot_x % 2, dot_y % 4)) << x << "," << yy;
                ASSERT_EQ(cell.colour, kGreen);
            }
        }
    }
}

// The 720x350 pictures do not divide evenly: in 320x200 dots, a dot spans 2.25 pixels across and
// 1.75 down, so neighbouring dots cover different numbers of pixels.
INSTANTIATE_TEST_SUITE_P(Pictures, ScaledDown,
                         testing::Values(ScaledCase{320, 200, {76, 48}}, ScaledCase{320, 200, {153, 96}},
                                         ScaledCase{640, 200, {320, 200}}, ScaledCase{720, 350, {320, 200}},
                                         ScaledCase{720, 350, {76, 48}}),
                         [](const auto& info) {
                             const ScaledCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_in_" +
                                    std::to_string(c.dots.width) + "x" + std::to_string(c.dots.height) +
                                    "_dots";
                         });

TEST(BrailleImage, AScaledDotIsLitWhenAnyPixelUnderItIs) {
    // 640x200 into 320x200 dots: pixels 0 and 1 of a row share the dot.
    pc::Screen screen = blank_screen(640, 200);
    // Pixel 1 is lit while pixel 0 stays black, so reading just the first pixel under the dot
    // would miss it. The colour must be red too, not a blend with the black neighbour.
    set_pixel(screen, 1, 0, kRed);
    BrailleImage image;
    encode_braille(screen, {320, 200}, image);
    EXPECT_EQ(image.at(0, 0).dots, braille_dot_bit(0, 0));
    EXPECT_EQ(image.at(0, 0).colour, kRed);
}

}  // namespace
}  // namespace linetrail::host

namespace linetrail::host {
namespace {

// paint must report every row it changes, because update_braille is told of no others. The spans
// are half open: {199, 200} is row 199 alone.
struct UpdateCase {
    const char* what;
    DotSize dots;
    // Paints frame `f` of 320x200 over the last one; returns the rows it touched.
    std::vector<RowSpan> (*paint)(pc::Screen& screen, int f);
};

class BrailleUpdates : public testing::TestWithParam<UpdateCase> {};

pc::Screen black_screen() {
    pc::Screen screen;
    screen.width = 320;
    screen.height = 200;
    screen.pixels.assign(320 * 200, 0x000000);
    return screen;
}

// The image updated row by row is, after every frame, the image encoded whole.
TEST_P(BrailleUpdates, MatchTheWholeEncoding) {
    const UpdateCase& c = GetParam();
    pc::Screen screen = black_screen();
    BrailleImage updated;
    // The updates need a complete image to start from; after this, only update_braille touches it.
    encode_braille(screen, c.dots, updated);
    for (int f = 0; f < 12; ++f) {
        const std::vector<RowSpan> changed = c.paint(screen, f);
        update_braille(screen, c.dots, changed, updated);
        // Encoded from nothing in every frame, this image is the reference; an error that an
        // update leaves behind would stay in the other one and show in this or a later frame.
        BrailleImage whole;
        whole.background = 0x000000;
        encode_braille(screen, c.dots, whole);
        ASSERT_EQ(updated.columns, whole.columns);
        ASSERT_EQ(updated.background, whole.background) << c.what << ", frame " << f;
        EXPECT_EQ(updated.cells, whole.cells) << c.what << ", frame " << f;
    }
}

// And the terminal's frame composed and written only over the cells the
// update made again is, after every frame, the whole frame, in the same bytes.
TEST_P(BrailleUpdates, ComposedAndWrittenOnlyWhereTheyChangedMatchTheWholeFrame) {
    const UpdateCase& c = GetParam();
    // An image of 320x200 dots fills 160x50 cells, so ten columns and ten rows of this terminal
    // are left over.
    const TerminalSize size{170, 60};
    pc::Screen screen = black_screen();
    BrailleImage image;
    encode_braille(screen, c.dots, image);
    CellFrame frame;
    compose_picture(image, size, ColourDepth::direct, frame);
    DiffWriter by_rows(ColourDepth::direct);
    DiffWriter whole_writer(ColourDepth::direct);
    // Both writers begin with the same full frame, so that later output can differ only through
    // the way the later frames are written. These first bytes are not compared.
    std::string first;
    by_rows.write(frame, first);
    whole_writer.write(frame, first);
    std::vector<CellSpan> frame_spans;
    for (int f = 0; f < 12; ++f) {
        // The order matters: the update leaves the cells it made again in image.redone, composing
        // turns those into changes to frame and into frame_spans, and write_cells is then given
        // these spans.
        update_braille(screen, c.dots, c.paint(screen, f), image);
        compose_picture_cells(image, size, ColourDepth::direct, image.redone, frame, frame_spans);
        CellFrame whole;
        compose_picture(image, size, ColourDepth::direct, whole);
        // frame is carried on from one round to the next, so this also catches a cell that changed
        // but was missing from redone.
        ASSERT_EQ(frame.cells, whole.cells) << c.what << ", frame " << f;
        std::string rows_bytes;
        std::string whole_bytes;
        by_rows.write_cells(frame, frame_spans, rows_bytes);
        whole_writer.write(whole, whole_bytes);
        EXPECT_EQ(rows_bytes, whole_bytes) << c.what << ", frame " << f;
    }
}

// Draws one pixel in each of 110 rows, at x = y + 3 * f. Frame 0 runs from (10, 10) to (119, 119),
// and frame 11 ends at (163, 130), still well inside the screen.
std::vector<RowSpan> diagonal(pc::Screen& screen, int f) {
    const std::uint32_t colours[] = {0x00AA00, 0xAA0000, 0xAA5500, 0x000000};
    for (int y = 10 + f; y < 120 + f; ++y)
        screen.pixels[static_cast<std::size_t>(y) * 320 + y + 3 * f] = colours[f % 4];
    return {{10 + f, 120 + f}};
}

// In the last case a dot covers 2x2 pixels and a cell 4x8, so the changed pixel rows must be
// scaled to find the cells to redo.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BrailleUpdates,
    testing::Values(UpdateCase{"lines drawn and erased", {320, 200}, diagonal},
                    UpdateCase{"rows at the bottom edge",
                               {320, 200},
                               [](pc::Screen& screen, int f) {
                                   // Exclusive-or flips a pixel between two colours: frame 0
                                   // lights the whole row, and frame 1 turns every second pixel
                                   // black again. Only one pixel row is reported, yet the cell
                                   // also depends on the three rows above it.
                                   for (int x = 0; x < 320; x += 1 + f)
                                       screen.pixels[199 * 320 + x] ^= 0x5555;
                                   return std::vector<RowSpan>{{199, 200}};
                               }},
                    UpdateCase{"the background taken over",
                               {320, 200},
                               [](pc::Screen& screen, int f) {
                                   // Blue covers 80 of the 200 rows after frame 1 and 120 after
                                   // frame 2, so the background turns from black to blue there.
                                   // The black rows from 120 down become lit although they are not
                                   // in the reported span, so an update confined to that span
                                   // would leave them wrong.
                                   const int end = 40 * (f + 1) > 200 ? 200 : 40 * (f + 1);
                                   for (int y = 40 * f; y < end; ++y)
                                       for (int x = 0; x < 320; ++x)
                                           screen.pixels[static_cast<std::size_t>(y) * 320 + x] = 0x0000AA;
                                   return std::vector<RowSpan>{{40 * f, end}};
                               }},
                    UpdateCase{"fewer dots than pixels", {160, 100}, diagonal}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
