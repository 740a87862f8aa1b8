/*
 * Prices in bytes the ways to move the cursor between two cells, picks the cheapest and writes out
 * the one picked. A relative move joins the cheapest way up or down to the cheapest way across,
 * each chosen on its own, and the sum is then compared with one absolute move. Rows and columns
 * count from 0 here but from 1 in the sequences, hence each + 1 on a target. Prices and appended
 * bytes must agree, so a change to one needs the same change to the other.
 */
#include "host/terminal_io/cursor_move.h"

#include <algorithm>
#include <cstdint>

namespace linetrail::host {
namespace {

using Vertical = CursorMove::Vertical;
using Horizontal = CursorMove::Horizontal;

// Holds for values from 0 up, 0 being one digit. 1000 enters the loop as 1 with the count at 3,
// and gives 4.
int digits(int value) {
    if (value < 10) return 1;
    if (value < 100) return 2;
    int count = 3;
    for (value /= 1000; value > 0; value /= 10) ++count;
    return count;
}

// CSI n X, with the n left out when it is 1 (the default of every sequence used here).
int csi_cost(int n) {
    // ESC, [ and the final byte make 3: n = 1 costs 3, n = 5 costs 4, n = 12 costs 5. A 0 is
    // written out, so it costs 4.
    return 3 + (n == 1 ? 0 : digits(n));
}

void append_csi(std::string& out, int n, char final_byte) {
    out += "\x1b[";
    if (n != 1) out += std::to_string(n);
    out += final_byte;
}

struct Priced {
    int cost;
    Vertical vertical;
};

Priced cheapest_vertical(int from_row, int row) {
    const int down = row - from_row;
    if (down == 0) return {0, Vertical::none};
    // Only a strictly lower cost replaces this, so it wins ties. From row 10 to 9 it costs 5, up 3
    // and one reverse index 2, which wins; from 10 to 8 all three cost 4 and to_row stays.
    Priced best{csi_cost(row + 1), Vertical::to_row};
    const auto consider = [&](int cost, Vertical how) {
        if (cost < best.cost) best = {cost, how};
    };
    if (down > 0) {
        consider(down, Vertical::line_feeds);
        consider(csi_cost(down), Vertical::down);
    } else {
        consider(csi_cost(-down), Vertical::up);
        consider(-2 * down, Vertical::reverse_indexes);  // ESC M: a line up, two bytes
    }
    return best;
}

// Which of the ways across is cheapest, given what typing again costs.
CursorMove across(int from_column, int column, int retype, int retype_from_margin) {
    CursorMove best;
    const auto consider = [&](int cost, Horizontal how) {
        if (cost < best.cost) {
            best.cost = cost;
            best.horizontal = how;
        }
    };
    if (column == from_column) consider(0, Horizontal::none);
    if (column > from_column) {
        consider(csi_cost(column - from_column), Horizontal::forward);
        // A retype of kNoWay can't win, as forward has already set a far lower cost.
        consider(retype, Horizontal::retype);
    }
    if (column < from_column) {
        consider(from_column - column, Horizontal::backspaces);
        consider(csi_cost(from_column - column), Horizontal::back);
    }
    // From column 79 to 8, backspaces cost 71 and back 5, but this costs 4.
    consider(csi_cost(column + 1), Horizontal::to_column);
    if (column == 0) consider(1, Horizontal::carriage_return);
    if (column > 0) {
        consider(1 + csi_cost(column), Horizontal::return_then_forward);
        if (retype_from_margin < kNoWay) consider(1 + retype_from_margin, Horizontal::return_then_retype);
    }
    return best;
}

}  // namespace

CursorMove cheapest_across(int from_column, int column) {
    return across(from_column, column, kNoWay, kNoWay);
}

CursorMove absolute_move(int column, int row) {
    CursorMove move;
    move.absolute = true;
    if (column == 0) {
        move.cost = row == 0 ? 3 : 3 + digits(row + 1);
    } else {
        // Row 0 is written as 1 here, since the column needs its place after the semicolon: column
        // 4 on row 0 costs 6.
        move.cost = 4 + digits(row + 1) + digits(column + 1);
    }
    return move;
}

CursorMove cheapest_move(int from_column, int from_row, int column, int row, int retype,
                         int retype_from_margin) {
    CursorMove move = across(from_column, column, retype, retype_from_margin);
    const Priced vertical = cheapest_vertical(from_row, row);
    // The costs simply add up because the way up or down is taken to leave the column unchanged.
    move.cost += vertical.cost;
    move.vertical = vertical.vertical;
    const CursorMove absolute = absolute_move(column, row);
    return absolute.cost < move.cost ? absolute : move;
}

void MoveCosts::size_for(int columns, int rows) {
    // Targets are looked up at row + 1 and column + 1, so the tables must reach past the larger
    // dimension.
    const auto size = static_cast<std::size_t>(std::max(columns, rows) + 2);
    // The entries depend on n alone, so going from 80 by 24 to 80 by 30 needs no rebuilding.
    if (csi_.size() == size) return;
    csi_.resize(size);
    digits_.resize(size);
    across_to_.resize(size);
    for (std::size_t n = 0; n < size; ++n) {
        const int count = static_cast<int>(n);
        csi_[n] = static_cast<std::uint8_t>(csi_cost(count));
        digits_[n] = static_cast<std::uint8_t>(digits(count));
        // To the column, or a carriage return and on from the margin.
        across_to_[n] =
            static_cast<std::uint8_t>(n == 0 ? 1 : std::min(csi_cost(count + 1), 1 + csi_cost(count)));
    }
}

void append_move(std::string& out, const CursorMove& move, int from_column, int from_row, int column,
                 int row) {
    if (move.absolute) {
        out += "\x1b[";
        if (column != 0 || row != 0) out += std::to_string(row + 1);
        if (column != 0) {
            out += ';';
            out += std::to_string(column + 1);
        }
        out += 'H';
        return;
    }
    // Up or down goes first, so that cells typed again land on the target row.
    switch (move.vertical) {
        case Vertical::none:
            break;
        case Vertical::line_feeds:
            // The positions must be those the move was priced for: a negative difference would
            // turn into a huge count.
            out.append(static_cast<std::size_t>(row - from_row), '\n');
            break;
        case Vertical::down:
            append_csi(out, row - from_row, 'B');
            break;
        case Vertical::up:
            append_csi(out, from_row - row, 'A');
            break;
        case Vertical::reverse_indexes:
            for (int i = row; i < from_row; ++i) out += "\x1bM";
            break;
        case Vertical::to_row:
            append_csi(out, row + 1, 'd');
            break;
    }
    switch (move.horizontal) {
        case Horizontal::none:
        case Horizontal::retype:
            break;
        case Horizontal::forward:
            append_csi(out, column - from_column, 'C');
            break;
        case Horizontal::back:
            append_csi(out, from_column - column, 'D');
            break;
        case Horizontal::backspaces:
            out.append(static_cast<std::size_t>(from_column - column), '\b');
            break;
        case Horizontal::to_column:
            append_csi(out, column + 1, 'G');
            break;
        case Horizontal::carriage_return:
        // The writer then types the cells from column 0 up to the target.
        case Horizontal::return_then_retype:
            out += '\r';
            break;
        case Horizontal::return_then_forward:
            out += '\r';
            append_csi(out, column, 'C');
            break;
    }
}

}  // namespace linetrail::host
