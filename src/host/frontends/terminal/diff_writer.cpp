#include "host/frontends/terminal/diff_writer.h"

#include <algorithm>

namespace linetrail::host {
namespace {

int digits(int value) {
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// The bytes `character` takes in UTF-8.
int utf8_encoded_length(char32_t character) {
    if (character < 0x80) return 1;
    if (character < 0x800) return 2;
    if (character < 0x10000) return 3;
    return 4;
}

// CSI n X, with the n left out when it is 1 (the default of every move used here).
void append_csi(std::string& out, int n, char final_byte) {
    out += "\x1b[";
    if (n != 1) out += std::to_string(n);
    out += final_byte;
}
int csi_cost(int n) {
    return 3 + (n == 1 ? 0 : digits(n));
}

// Cursor moves that keep the column: line feeds, or cursor down / up.
int vertical_cost(int rows_down) {
    if (rows_down == 0) return 0;
    if (rows_down < 0) return csi_cost(-rows_down);
    return std::min(rows_down, csi_cost(rows_down));
}
void append_vertical(std::string& out, int rows_down) {
    if (rows_down == 0) return;
    if (rows_down < 0) return append_csi(out, -rows_down, 'A');
    if (rows_down <= csi_cost(rows_down)) {
        out.append(static_cast<std::size_t>(rows_down), '\n');
    } else {
        append_csi(out, rows_down, 'B');
    }
}

// Backspace moves one column left without erasing: the shortest way back.
constexpr int kMostBackspaces = 3;

enum class Horizontal { none, forward, back, backspaces, absolute, carriage_return, return_then_forward };

int horizontal_cost(Horizontal how, int from, int to) {
    switch (how) {
        case Horizontal::none:
            return from == to ? 0 : 1 << 20;
        case Horizontal::forward:
            return to > from ? csi_cost(to - from) : 1 << 20;
        case Horizontal::back:
            return to < from ? csi_cost(from - to) : 1 << 20;
        case Horizontal::backspaces:
            return to < from && from - to <= kMostBackspaces ? from - to : 1 << 20;
        case Horizontal::absolute:
            return csi_cost(to + 1);
        case Horizontal::carriage_return:
            return to == 0 ? 1 : 1 << 20;
        case Horizontal::return_then_forward:
            return to > 0 ? 1 + csi_cost(to) : 1 << 20;
    }
    return 1 << 20;
}
void append_horizontal(std::string& out, Horizontal how, int from, int to) {
    switch (how) {
        case Horizontal::none:
            return;
        case Horizontal::forward:
            return append_csi(out, to - from, 'C');
        case Horizontal::back:
            return append_csi(out, from - to, 'D');
        case Horizontal::backspaces:
            out.append(static_cast<std::size_t>(from - to), '\b');
            return;
        case Horizontal::absolute:
            return append_csi(out, to + 1, 'G');
        case Horizontal::carriage_return:
            out += '\r';
            return;
        case Horizontal::return_then_forward:
            out += '\r';
            return append_csi(out, to, 'C');
    }
}

int absolute_cost(int column, int row) {
    if (column == 0 && row == 0) return 3;
    if (column == 0) return 3 + digits(row + 1);
    return 4 + digits(row + 1) + digits(column + 1);
}
void append_absolute(std::string& out, int column, int row) {
    out += "\x1b[";
    if (column != 0 || row != 0) out += std::to_string(row + 1);
    if (column != 0) {
        out += ';';
        out += std::to_string(column + 1);
    }
    out += 'H';
}

}  // namespace

void append_utf8(std::string& out, char32_t character) {
    const auto c = static_cast<std::uint32_t>(character);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void DiffWriter::write(const CellFrame& frame, std::string& out) {
    const std::size_t start = out.size();
    out += kBeginSynchronizedFrame;
    const std::size_t body = out.size();
    if (!valid_ || shown_.columns != frame.columns || shown_.rows != frame.rows) {
        // After a reset and a clear every cell is a space in the default colours.
        out += "\x1b[0m\x1b[2J";
        shown_.reset(frame.columns, frame.rows);
        foreground_ = kDefaultColour;
        background_ = kDefaultColour;
        cursor_known_ = false;
        valid_ = true;
    }
    // The changed cells are written one colour at a time, each colour in
    // reading order and the colour the terminal is set to first: a colour
    // change costs more bytes than the cursor moves it saves (also when the
    // colours take turns row by row). Spaces show no foreground and go with
    // the first colour.
    changed_.clear();
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < frame.columns; ++column) {
            if (!looks_the_same(frame.at(column, row), shown_.at(column, row)))
                changed_.push_back({column, row});
        }
    }
    if (!changed_.empty()) write_by_colour(frame, out);
    if (out.size() == body) {
        out.resize(start);
        return;
    }
    out += kEndSynchronizedFrame;
}

void DiffWriter::write_by_colour(const CellFrame& frame, std::string& out) {
    colours_.clear();
    bool current_needed = false;
    for (const Place& place : changed_) {
        const TerminalCell& cell = frame.at(place.column, place.row);
        if (cell.glyph == U' ') continue;
        if (cell.foreground == foreground_) current_needed = true;
        if (std::find(colours_.begin(), colours_.end(), cell.foreground) == colours_.end()) {
            colours_.push_back(cell.foreground);
        }
    }
    if (current_needed) {
        colours_.erase(std::find(colours_.begin(), colours_.end(), foreground_));
        colours_.insert(colours_.begin(), foreground_);
    }
    if (colours_.empty()) colours_.push_back(foreground_);
    for (std::size_t pass = 0; pass < colours_.size(); ++pass) {
        pass_.clear();
        for (const Place& place : changed_) {
            const TerminalCell& wanted = frame.at(place.column, place.row);
            if (wanted.glyph == U' ' ? pass != 0 : wanted.foreground != colours_[pass]) continue;
            pass_.push_back(place);
        }
        write_pass(frame, out);
    }
}

void DiffWriter::write_pass(const CellFrame& frame, std::string& out) {
    // In reading order. (Following each line down instead, nearest cell
    // first, leaves stragglers that cost more to go back for.)
    for (const Place& place : pass_) {
        const TerminalCell& wanted = frame.at(place.column, place.row);
        TerminalCell& shown = shown_.at(place.column, place.row);
        if (looks_the_same(wanted, shown)) continue;  // typed again on the way to another
        move_cursor(place.column, place.row, frame, out);
        put_cell(wanted, frame.columns, out);
        shown = wanted;
    }
}

bool DiffWriter::can_retype(const TerminalCell& cell) const {
    if (cell.background != background_) return false;
    return cell.glyph == U' ' || cell.foreground == foreground_;
}

enum class Way { stay, absolute, relative, retype };

DiffWriter::MovePlan DiffWriter::plan_move(int column, int row, const CellFrame& frame) const {
    if (cursor_known_ && cursor_column_ == column && cursor_row_ == row)
        return {0, static_cast<int>(Way::stay), 0};
    MovePlan best{absolute_cost(column, row), static_cast<int>(Way::absolute), 0};
    if (!cursor_known_) return best;
    const int vertical = vertical_cost(row - cursor_row_);
    for (Horizontal how :
         {Horizontal::none, Horizontal::forward, Horizontal::back, Horizontal::backspaces,
          Horizontal::absolute, Horizontal::carriage_return, Horizontal::return_then_forward}) {
        const int cost = vertical + horizontal_cost(how, cursor_column_, column);
        if (cost < best.cost) best = {cost, static_cast<int>(Way::relative), static_cast<int>(how)};
    }
    // Writing the unchanged cells in between again may be shorter still,
    // when they need no colour change.
    if (row == cursor_row_ && column > cursor_column_) {
        int cost = 0;
        for (int c = cursor_column_; c < column && cost < best.cost; ++c) {
            const TerminalCell& cell = frame.at(c, row);
            if (!can_retype(cell)) {
                cost = best.cost;
                break;
            }
            cost += utf8_encoded_length(cell.glyph);
        }
        if (cost < best.cost) best = {cost, static_cast<int>(Way::retype), 0};
    }
    return best;
}

void DiffWriter::move_cursor(int column, int row, const CellFrame& frame, std::string& out) {
    const MovePlan plan = plan_move(column, row, frame);
    switch (static_cast<Way>(plan.way)) {
        case Way::stay:
            return;
        case Way::absolute:
            append_absolute(out, column, row);
            break;
        case Way::relative:
            append_vertical(out, row - cursor_row_);
            append_horizontal(out, static_cast<Horizontal>(plan.horizontal), cursor_column_, column);
            break;
        case Way::retype:
            for (int c = cursor_column_; c < column; ++c) {
                append_utf8(out, frame.at(c, row).glyph);
                shown_.at(c, row) = frame.at(c, row);
            }
            break;
    }
    cursor_known_ = true;
    cursor_column_ = column;
    cursor_row_ = row;
}

void DiffWriter::put_cell(const TerminalCell& cell, int columns, std::string& out) {
    const bool change_background = cell.background != background_;
    const bool change_foreground = cell.glyph != U' ' && cell.foreground != foreground_;
    if (change_background || change_foreground) {
        out += "\x1b[";
        if (change_foreground) append_colour_parameters(out, cell.foreground, depth_, false);
        if (change_background && change_foreground) out += ';';
        if (change_background) append_colour_parameters(out, cell.background, depth_, true);
        out += 'm';
        if (change_foreground) foreground_ = cell.foreground;
        background_ = cell.background;
    }
    append_utf8(out, cell.glyph);
    // At the right margin the cursor stays put (line wrap is off) or, on a
    // terminal that ignores that, wraps: either way we no longer know.
    if (cursor_column_ + 1 >= columns) {
        cursor_known_ = false;
    } else {
        ++cursor_column_;
    }
}

}  // namespace linetrail::host
