// Where the braille picture sits in the terminal, and what a terminal too
// small for it shows.
#include "host/frontends/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_name.h"

namespace linetrail::host {
namespace {

// One cell with a single green dot beside one without dots, to show how each kind is turned into a
// terminal cell.
BrailleImage two_by_one_image() {
    BrailleImage image;
    image.columns = 2;
    image.rows = 1;
    image.background = 0x000000;
    image.cells = {BrailleCell{0x01, 0x00AA00}, BrailleCell{0, 0}};
    return image;
}

TEST(TerminalPicture, IsCentredWithTheTerminalsOwnColoursAround) {
    CellFrame frame;
    compose_picture(two_by_one_image(), {6, 3}, ColourDepth::ansi16, frame);
    ASSERT_EQ(frame.columns, 6);
    ASSERT_EQ(frame.rows, 3);
    // Centring gives column (6 - 2) / 2 = 2 and row (3 - 1) / 2 = 1. Dot pattern 01h becomes
    // U+2800 + 1, with green reduced to ANSI 2 on black, 0.
    EXPECT_EQ(frame.at(2, 1), (TerminalCell{U'\u2801', 2, 0}));
    // A cell without dots becomes a space with the default foreground, yet keeps the picture's
    // background, unlike the cells around the picture.
    EXPECT_EQ(frame.at(3, 1), (TerminalCell{U' ', kDefaultColour, 0}));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            if (row == 1 && (column == 2 || column == 3)) continue;
            EXPECT_EQ(frame.at(column, row), TerminalCell{}) << column << "," << row;
        }
    }
}

TEST(TerminalPicture, AFullTerminalHoldsTheWholePictureExactly) {
    BrailleImage image;
    image.columns = 160;
    image.rows = 50;
    // FFh sets all eight dots, which is U+28FF. Checking the first and last cells shows that the
    // picture is neither shifted nor cut when it fills the terminal.
    image.cells.assign(160 * 50, BrailleCell{0xFF, 0xAA0000});
    CellFrame frame;
    compose_picture(image, {160, 50}, ColourDepth::direct, frame);
    EXPECT_EQ(frame.at(0, 0), (TerminalCell{U'\u28FF', 0xAA0000, 0x000000}));
    EXPECT_EQ(frame.at(159, 49), (TerminalCell{U'\u28FF', 0xAA0000, 0x000000}));
}

// How to quit goes on the line under the picture, centred, when the
// terminal has that line and it is wide enough; never over the picture.
struct HintCase {
    const char* what;
    TerminalSize size;
    int image_rows;
    int row;  // where the hint goes; -1: nowhere
};

class HintBelow : public testing::TestWithParam<HintCase> {};

TEST_P(HintBelow, GoesUnderThePictureOnlyWhereItFits) {
    BrailleImage image;
    image.columns = 4;
    image.rows = GetParam().image_rows;
    image.cells.assign(static_cast<std::size_t>(image.columns) * image.rows, BrailleCell{0xFF, 0xAA0000});
    CellFrame frame;
    compose_picture(image, GetParam().size, ColourDepth::direct, frame);
    // A copy from before the hint is drawn, so that the rows without it can be compared in glyph
    // and colours.
    const CellFrame picture = frame;
    const bool placed = compose_hint_below(image, GetParam().size, "Esc quits", frame);
    // With row -1 no row matches in the loop below, so a hint that is not placed must also leave
    // the whole frame unchanged.
    EXPECT_EQ(placed, GetParam().row >= 0);
    for (int row = 0; row < frame.rows; ++row) {
        std::u32string text;
        for (int column = 0; column < frame.columns; ++column) text += frame.at(column, row).glyph;
        if (row == GetParam().row) {
            // The hint has 9 characters: in 20 columns it starts at (20 - 9) / 2 = 5, with 6
            // blanks to its right.
            const int left = (frame.columns - 9) / 2;
            EXPECT_EQ(text, std::u32string(left, U' ') + U"Esc quits" +
                                std::u32string(frame.columns - left - 9, U' '));
        } else {
            for (int column = 0; column < frame.columns; ++column)
                EXPECT_EQ(frame.at(column, row), picture.at(column, row)) << column << "," << row;
        }
    }
}

// In 10 rows a picture of 6 starts at row 2 and ends at row 7, so the hint goes on row 8. One of 9
// rows starts at (10 - 9) / 2 = 0 and leaves row 9; one of 10 leaves none. A width of 8 is one
// short of the hint.
INSTANTIATE_TEST_SUITE_P(Terminals, HintBelow,
                         testing::Values(HintCase{"room under the picture", {20, 10}, 6, 8},
                                         HintCase{"picture as tall as the terminal", {20, 10}, 10, -1},
                                         HintCase{"one line free at the bottom", {20, 10}, 9, 9},
                                         HintCase{"too narrow for the hint", {8, 10}, 6, -1}),
                         [](const testing::TestParamInfo<HintCase>& info) {
                             return test_support::test_name(info.param.what);
                         });

struct SizeCase {
    TerminalSize size;
    bool fits;
};

class TerminalSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(TerminalSizes, FitThePictureFrom40By12) {
    EXPECT_EQ(fits_picture(GetParam().size), GetParam().fits);
}

// Both limits are inclusive: 40x12 fits, and one column or one row less does not.
INSTANTIATE_TEST_SUITE_P(Sizes, TerminalSizes,
                         testing::Values(SizeCase{{40, 12}, true}, SizeCase{{160, 50}, true},
                                         SizeCase{{39, 12}, false}, SizeCase{{40, 11}, false},
                                         SizeCase{{0, 0}, false}),
                         [](const auto& info) {
                             // Gives names such as "40x12_fits" and "39x12_is_too_small".
                             const SizeCase& c = info.param;
                             return std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows) +
                                    (c.fits ? "_fits" : "_is_too_small");
                         });

TEST(TooSmall, SaysHowLargeTheTerminalMustBeOnOneLine) {
    // The size given as the terminal's own is the argument, while 40x12 is the fixed minimum; the
    // function builds the text whether or not the size is too small.
    EXPECT_EQ(too_small_message({120, 5}),
              "linetrail needs a terminal of at least 40x12 (this one is 120x5)");
    CellFrame frame;
    // At this width the message is 27 characters long, so 12 blanks fill the row to 39.
    compose_too_small({39, 11}, frame);
    std::u32string first_row;
    for (int column = 0; column < 39; ++column) first_row += frame.at(column, 0).glyph;
    // A 39-column terminal gets the shorter line, padded with blank cells.
    EXPECT_EQ(first_row, U"needs 40x12 (this is 39x11)" + std::u32string(12, U' '));
    for (int row = 1; row < 11; ++row) {
        for (int column = 0; column < 39; ++column) EXPECT_EQ(frame.at(column, row), TerminalCell{});
    }
}

// However narrow the terminal, the line fits it and says the size needed
// for as long as that fits at all.
struct TooSmallCase {
    // Used unchanged as the test's name, so it may hold just letters, digits and underscores.
    const char* name;
    TerminalSize size;
    const char* line;
};

class TooSmallLine : public testing::TestWithParam<TooSmallCase> {};

TEST_P(TooSmallLine, FitsTheWidthAndSaysTheSizeItNeeds) {
    const TooSmallCase& c = GetParam();
    const std::string line = too_small_message(c.size);
    EXPECT_EQ(line, c.line);
    // Without the max, a width of -1 would turn into a huge unsigned number and the check would
    // pass for a line of any length.
    EXPECT_LE(line.size(), static_cast<std::size_t>(std::max(c.size.columns, 0)));
}

// Widths sit close to where the wording changes. The longest line has 63 characters for 64x5 and
// fits; at 62 columns the next one, 45 long, is used. "needs 40x12" is 11 long and still fits 11
// columns exactly, while 10 columns leave just the size. Below 5 columns even that is cut, to
// "40x" at 3, and zero or negative widths give an empty line.
INSTANTIATE_TEST_SUITE_P(
    Widths, TooSmallLine,
    testing::Values(
        TooSmallCase{"Wide", {64, 5}, "linetrail needs a terminal of at least 40x12 (this one is 64x5)"},
        TooSmallCase{"JustTooNarrowForTheLongLine", {62, 5}, "linetrail needs at least 40x12 (this is 62x5)"},
        TooSmallCase{"ThirtyColumns", {30, 10}, "needs 40x12 (this is 30x10)"},
        TooSmallCase{"TwelveColumns", {12, 20}, "needs 40x12"},
        TooSmallCase{"ElevenColumns", {11, 20}, "needs 40x12"}, TooSmallCase{"TenColumns", {10, 20}, "40x12"},
        TooSmallCase{"FiveColumns", {5, 20}, "40x12"}, TooSmallCase{"ThreeColumns", {3, 20}, "40x"},
        TooSmallCase{"NoColumns", {0, 20}, ""}, TooSmallCase{"NegativeColumns", {-1, 20}, ""}),
    [](const testing::TestParamInfo<TooSmallCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linetrail::host
