// The ways the terminal's cursor gets from one cell to another and what each
// costs in bytes: the relative moves (line feed, reverse index, backspace,
// carriage return, cursor up, down, forward and back), the absolute ones (to a row, to a
// column, to both), and combinations of a move up or down with one across.
// Typing the cells in between again is the writer's to price, as only it
// knows them; it is passed in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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

// What cheapest_move() costs, from tables made once for a terminal's size, inline:
// for pricing the links between runs of cells, thousands a frame. Only for
// cells of a terminal of that size.
class MoveCosts {
  public:
    void size_for(int columns, int rows);
    [[gnu::always_inline]] int cost(int from_column, int from_row, int column, int row, int retype) const {
        const int vertical = vertical_cost(from_row, row);
        const int absolute = absolute_cost(column, row);
        if (column == from_column) return std::min(vertical, absolute);
        int horizontal = across_to_[static_cast<std::size_t>(column)];
        if (column > from_column) {
            horizontal = std::min(std::min(horizontal, csi(column - from_column)), retype);
        } else {
            const int back = from_column - column;
            horizontal = std::min(std::min(horizontal, back), csi(back));
        }
        return std::min(vertical + horizontal, absolute);
    }

    // No move there, typing again or not, costs less: the way up or down,
    // and a byte across when the column differs, or the cursor position.
    [[gnu::always_inline]] int lower_bound(int from_column, int from_row, int column, int row) const {
        return std::min(vertical_cost(from_row, row) + (column != from_column ? 1 : 0),
                        absolute_cost(column, row));
    }

  private:
    int csi(int n) const { return csi_[static_cast<std::size_t>(n)]; }
    [[gnu::always_inline]] int vertical_cost(int from_row, int row) const {
        const int down = row - from_row;
        if (down > 0) return std::min(std::min(down, csi(down)), csi(row + 1));
        if (down < 0) return std::min(std::min(-2 * down, csi(-down)), csi(row + 1));
        return 0;
    }
    // ESC [ row ; column H, each left out at 1.
    [[gnu::always_inline]] int absolute_cost(int column, int row) const {
        if (column == 0) return row == 0 ? 3 : csi(row + 1);
        return 4 + digits_[static_cast<std::size_t>(row + 1)] + digits_[static_cast<std::size_t>(column + 1)];
    }

    std::vector<std::uint8_t> csi_;        // CSI n X for each n
    std::vector<std::uint8_t> digits_;     // the digits of each n
    std::vector<std::uint8_t> across_to_;  // the ways to a column from anywhere on its row
};

// The cheapest move across on one row, and its cost, for the writer to bound
// what typing again may cost.
CursorMove cheapest_across(int from_column, int column);

// Appends the control characters and sequences of `move`, all but the cells
// typed again (the writer types those).
void append_move(std::string& out, const CursorMove& move, int from_column, int from_row, int column,
                 int row);

}  // namespace linetrail::host
