// What a terminal shows, cell by cell.
#pragma once

#include <vector>

#include "host/terminal_io/terminal_colours.h"

namespace linetrail::host {

struct TerminalCell {
    char32_t glyph = U' ';
    TerminalColour foreground = kDefaultColour;  // not shown by a space
    TerminalColour background = kDefaultColour;
    bool operator==(const TerminalCell&) const = default;
};

// Two cells look the same when they show the same: a space has no foreground.
inline bool looks_the_same(const TerminalCell& a, const TerminalCell& b) {
    return a.glyph == b.glyph && a.background == b.background &&
           (a.glyph == U' ' || a.foreground == b.foreground);
}

// The cells [begin, end) of a row. Lists of them are in reading order and
// do not overlap.
struct CellSpan {
    int row = 0;
    int begin = 0;
    int end = 0;
    bool operator==(const CellSpan&) const = default;
};

// Adds `column` of `row` to `spans`, which it must not come before.
inline void add_cell(std::vector<CellSpan>& spans, int column, int row) {
    if (!spans.empty() && spans.back().row == row && spans.back().end >= column) {
        if (spans.back().end == column) ++spans.back().end;
        return;
    }
    spans.push_back({row, column, column + 1});
}

struct CellFrame {
    int columns = 0;
    int rows = 0;
    std::vector<TerminalCell> cells;

    void reset(int new_columns, int new_rows) {
        columns = new_columns;
        rows = new_rows;
        cells.assign(static_cast<std::size_t>(columns) * rows, TerminalCell{});
    }
    TerminalCell& at(int column, int row) { return cells[static_cast<std::size_t>(row) * columns + column]; }
    const TerminalCell& at(int column, int row) const {
        return cells[static_cast<std::size_t>(row) * columns + column];
    }
};

}  // namespace linetrail::host
