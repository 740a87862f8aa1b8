// The ways the terminal's cursor gets from one cell to another and what each
// costs in bytes: the relative moves (line feed, reverse index, backspace,
// carriage return, cursor up, down, forward and back), the absolute ones (to a row, to a
// column, to both), and combinations of a move up or down with one across.
// Typing the cells in between again is the writer's to price, as only it
// knows them; it is passed in.
#pragma once

#include <cstdint>
#include <string>

namespace linetrail::host {

// A cost no move reaches.
inline constexpr int kNoWay = 1 << 20;

struct CursorMove {
    enum class Vertical : std::uint8_t { none, line_feeds, down, up, reverse_indexes, to_row };
    enum class Horizontal : std::uint8_t {
        none,
        forward,
        back,
        backspaces,
        to_column,
        carriage_return,
        return_then_forward,
        retype,              // types the cells from the cursor to the target again
        return_then_retype,  // the same from the left margin
    };
    int cost = kNoWay;
    bool absolute = false;  // both at once (cursor position)
    Vertical vertical = Vertical::none;
    Horizontal horizontal = Horizontal::none;
};

// The cheapest way from (from_column, from_row) to (column, row), where
// typing again the cells between from_column and column (or between the left
// margin and column) on the target row would cost `retype` (`retype_from_margin`)
// bytes, kNoWay when it cannot be done.
CursorMove cheapest_move(int from_column, int from_row, int column, int row, int retype,
                         int retype_from_margin);

// The cheapest way to (column, row) from anywhere.
CursorMove absolute_move(int column, int row);

// What cheapest_move() costs, worked out without saying how: what choosing
// the order the cells are written in asks thousands of times a frame.
int cheapest_move_cost(int from_column, int from_row, int column, int row, int retype,
                       int retype_from_margin);

// The cheapest move across on one row, and its cost, for the writer to bound
// what typing again may cost.
CursorMove cheapest_across(int from_column, int column);

// Appends the control characters and sequences of `move`, all but the cells
// typed again (the writer types those).
void append_move(std::string& out, const CursorMove& move, int from_column, int from_row, int column,
                 int row);

}  // namespace linetrail::host
