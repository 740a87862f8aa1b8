// The cheapest way across a gap, in worked bytes: each case's bytes counted
// by hand against every other way there.
#include "host/terminal_io/cursor_move.h"

#include <gtest/gtest.h>

#include <string>

#include "test_name.h"

namespace linetrail::host {
namespace {

using test_support::number_name;

struct MoveCase {
    int from_column;
    int from_row;
    int column;
    int row;
    int retype;  // what typing the cells between again costs
    int retype_from_margin;
    std::string bytes;  // the control characters and sequences sent
    int cost;           // those and any cells typed again
};

std::string move_name(const MoveCase& c) {
    std::string name = "from_" + number_name(c.from_column) + "_" + number_name(c.from_row) + "_to_" +
                       number_name(c.column) + "_" + number_name(c.row);
    if (c.retype < kNoWay) name += "_typing_again_" + number_name(c.retype);
    if (c.retype_from_margin < kNoWay) name += "_or_from_the_margin_" + number_name(c.retype_from_margin);
    return name;
}

class CheapestMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(CheapestMoves, TakeTheFewestBytes) {
    const MoveCase& c = GetParam();
    const CursorMove move =
        cheapest_move(c.from_column, c.from_row, c.column, c.row, c.retype, c.retype_from_margin);
    std::string bytes;
    append_move(bytes, move, c.from_column, c.from_row, c.column, c.row);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(move.cost, c.cost);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, CheapestMoves,
    testing::Values(
        // Down a row: a line feed keeps the column (1 byte).
        MoveCase{5, 3, 5, 4, kNoWay, kNoWay, "\n", 1},
        // Down and two back: line feed and two backspaces (3) against CSI D (ESC [ 2 D, 4).
        MoveCase{5, 3, 3, 4, kNoWay, kNoWay, "\n\b\b", 3},
        // Up a row: reverse index (ESC M, 2) against cursor up (ESC [ A, 3).
        MoveCase{5, 3, 5, 2, kNoWay, kNoWay, "\x1bM", 2},
        // Three up: ESC [ 3 A (4) against three reverse indexes (6) and ESC [ 11 d (5).
        MoveCase{5, 13, 5, 10, kNoWay, kNoWay, "\x1b[3A", 4},
        // Forty up to the first row: ESC [ d (3) against ESC [ 40 A (5).
        MoveCase{9, 40, 9, 0, kNoWay, kNoWay, "\x1b[d", 3},
        // Three down: three line feeds (3) against ESC [ 3 B (4).
        MoveCase{10, 5, 10, 8, kNoWay, kNoWay, "\n\n\n", 3},
        // To the left margin: a carriage return.
        MoveCase{30, 3, 0, 3, kNoWay, kNoWay, "\r", 1},
        // Far back: ESC [ 3 G (4) against CR ESC [ 2 C and ESC [ 28 D (5 each).
        MoveCase{30, 3, 2, 3, kNoWay, kNoWay, "\x1b[3G", 4},
        // Far forward: ESC [ 15 C (5) against ESC [ 21 G (5 too, found later).
        MoveCase{5, 1, 20, 1, kNoWay, kNoWay, "\x1b[15C", 5},
        // Far across both ways: ESC [ 21 ; 51 H (8) against ESC [ 20 B ESC [ 50 C (10).
        MoveCase{0, 0, 50, 20, kNoWay, kNoWay, "\x1b[21;51H", 8},
        // Two blanks between typed again (2) against ESC [ 2 C (4).
        MoveCase{5, 3, 7, 3, 2, kNoWay, "", 2},
        // A row down, and the blank between typed again: line feed and one cell (2).
        MoveCase{5, 3, 6, 4, 1, kNoWay, "\n", 2},
        // Two braille cells between (6) against ESC [ 2 C (4).
        MoveCase{5, 3, 7, 3, 6, kNoWay, "\x1b[2C", 4},
        // Back to the second column: CR and one cell typed again (2) against ESC [ 2 G (4).
        MoveCase{30, 3, 1, 3, kNoWay, 1, "\r", 2}),
    [](const auto& info) { return move_name(info.param); });

// The cost alone, from the tables made for a terminal's size, is the cost
// of the move chosen, and the bound is no
// more than it, over every kind of gap:
// near and far, up and down, either way across, at the margins, with and
// without cells to type again.
TEST(CheapestMoves, TheCostAloneIsTheChosenMovesCost) {
    const int columns[] = {0, 1, 2, 3, 5, 8, 9, 10, 11, 40, 98, 99, 100, 101, 158, 159, 998, 999, 1000, 1001};
    const int rows[] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 49, 99, 100, 998, 999, 1000};
    const int retypes[] = {1, 2, 4, 7, kNoWay};
    MoveCosts tabled;
    tabled.size_for(1002, 1001);
    int compared = 0;
    for (const int from_column : columns) {
        for (const int column : columns) {
            for (const int from_row : rows) {
                for (const int row : rows) {
                    for (const int retype : retypes) {
                        for (const int from_margin : retypes) {
                            const int cost =
                                cheapest_move(from_column, from_row, column, row, retype, from_margin).cost;
                            ASSERT_LE(tabled.lower_bound(from_column, from_row, column, row), cost)
                                << "bound: from " << from_column << ", " << from_row << " to " << column
                                << ", " << row << ", typing again " << retype << ", from the margin "
                                << from_margin;
                            if (from_margin == kNoWay) {
                                ASSERT_EQ(tabled.cost(from_column, from_row, column, row, retype), cost)
                                    << "tabled: from " << from_column << ", " << from_row << " to " << column
                                    << ", " << row << ", typing again " << retype;
                            }
                            ++compared;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(compared, 20 * 20 * 15 * 15 * 5 * 5);
}

TEST(CheapestMoves, FromAnywhereIsTheCursorPosition) {
    std::string bytes;
    const CursorMove home = absolute_move(0, 0);
    append_move(bytes, home, 0, 0, 0, 0);
    EXPECT_EQ(bytes, "\x1b[H");
    EXPECT_EQ(home.cost, 3);
    bytes.clear();
    const CursorMove row_start = absolute_move(0, 11);
    append_move(bytes, row_start, 0, 0, 0, 11);
    EXPECT_EQ(bytes, "\x1b[12H");
    EXPECT_EQ(row_start.cost, 5);
    bytes.clear();
    const CursorMove cell = absolute_move(99, 4);
    append_move(bytes, cell, 0, 0, 99, 4);
    EXPECT_EQ(bytes, "\x1b[5;100H");
    EXPECT_EQ(cell.cost, 8);
}

}  // namespace
}  // namespace linetrail::host
