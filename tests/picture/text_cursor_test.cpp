// The text cursor as the adapter draws it: its scan lines in its cell, and
// its blinking.
#include "host/picture/text_cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "test_name.h"

namespace linetrail::host {
namespace {

using namespace std::chrono_literals;

// Draws one cursor on a black screen and compares its cell, line by line, with a pattern of '#'
// and '.', then counts the painted pixels of the whole screen to catch any elsewhere. Cases are
// built with cursor_at, or hidden for a cursor switched off. The blink is tested apart from the
// drawing, by asking cursor_lit_at about single moments.
struct CursorCase {
    const char* what;
    int width;  // the screen, in pixels
    int height;
    pc::CursorView cursor;
    // Needs a character for each line of the cell, 8 or 14 here, because the test indexes it by
    // line.
    std::string lit_lines;  // which scan lines of the cell are painted, '#' each
};

class TextCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(TextCursor, PaintsItsScanLinesOfItsCellOnly) {
    const CursorCase& c = GetParam();
    pc::Screen screen;
    screen.width = c.width;
    screen.height = c.height;
    screen.pixels.assign(static_cast<std::size_t>(c.width) * c.height, 0);
    draw_text_cursor(screen, c.cursor, 0xAAAAAA);
    const int left = c.cursor.column * c.cursor.cell_width;
    const int top = c.cursor.row * c.cursor.cell_height;
    int painted = 0;
    for (std::uint32_t pixel : screen.pixels) painted += pixel != 0;
    int expected = 0;
    // A cell that does not fit is expected to paint nothing, and its pixels are not read: row 25
    // of 8-line cells starts at y 200, just past a 200-line screen.
    const bool on_screen = left + c.cursor.cell_width <= c.width && top + c.cursor.cell_height <= c.height;
    for (int line = 0; on_screen && line < c.cursor.cell_height; ++line) {
        const bool lit = c.lit_lines[line] == '#';
        expected += lit ? c.cursor.cell_width : 0;
        for (int x = left; x < left + c.cursor.cell_width; ++x) {
            EXPECT_EQ(screen.at(x, top + line), lit ? 0xAAAAAAu : 0u) << c.what << ": line " << line;
        }
    }
    EXPECT_EQ(painted, expected) << c.what << ": pixels outside the cell";
}

pc::CursorView cursor_at(int row, int column, int start, int stop, int cell_width = 8, int cell_height = 8) {
    pc::CursorView view;
    view.visible = true;
    view.row = row;
    view.column = column;
    view.start_line = start;
    view.stop_line = stop;
    view.cell_width = cell_width;
    view.cell_height = cell_height;
    return view;
}

pc::CursorView hidden() {
    pc::CursorView view = cursor_at(0, 0, 6, 7);
    view.visible = false;
    return view;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TextCursor,
    testing::Values(
        CursorCase{"the usual underline, row 2 column 1", 640, 200, cursor_at(1, 0, 6, 7), "......##"},
        CursorCase{"a block in the corner", 640, 200, cursor_at(24, 79, 0, 7), "########"},
        CursorCase{"40 columns", 320, 200, cursor_at(0, 39, 6, 7), "......##"},
        CursorCase{"start after stop: two parts", 640, 200, cursor_at(3, 3, 6, 1), "##....##"},
        CursorCase{"lines beyond the cell are not drawn", 640, 200, cursor_at(3, 3, 6, 12), "......##"},
        CursorCase{"monochrome, lines 11 to 12 of 14", 720, 350, cursor_at(1, 0, 11, 12, 9, 14),
                   "...........##."},
        CursorCase{"hidden", 640, 200, hidden(), "........"},
        CursorCase{"off the screen", 640, 200, cursor_at(25, 0, 6, 7), "........"}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

// Lit for 8 frames, then dark for 8: the changes fall at 133.3 and 266.7 ms, and the moments asked
// about lie on either side of each.
TEST(TextCursor, BlinksEvery16FramesOfTheAdaptersPicture) {
    EXPECT_TRUE(cursor_lit_at(0ms));
    EXPECT_TRUE(cursor_lit_at(133ms));  // 8 frames of 60 a second: 133.3 ms
    EXPECT_FALSE(cursor_lit_at(134ms));
    EXPECT_FALSE(cursor_lit_at(266ms));
    EXPECT_TRUE(cursor_lit_at(267ms));
    EXPECT_TRUE(cursor_lit_at(10 * kCursorBlinkPeriod + 1ms));
}

}  // namespace
}  // namespace linetrail::host
