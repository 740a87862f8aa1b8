// Turns what the terminal shows into the next frame with as few bytes as it
// can: only the cells that changed, the shortest cursor moves and colour
// changes, all of a frame inside one synchronized-output bracket so the
// terminal never shows half a frame. A frame that changes nothing costs
// nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/frontends/terminal/cell_frame.h"
#include "host/frontends/terminal/terminal_colours.h"

namespace linetrail::host {

inline constexpr std::string_view kBeginSynchronizedFrame = "\x1b[?2026h";
inline constexpr std::string_view kEndSynchronizedFrame = "\x1b[?2026l";

class DiffWriter {
  public:
    explicit DiffWriter(ColourDepth depth) : depth_(depth) {}

    // Forgets what the terminal shows (new size, given back and taken again):
    // the next frame clears the screen and is written whole.
    void invalidate() { valid_ = false; }

    // Appends to `out` the bytes that make the terminal show `frame`; none
    // when it shows it already.
    void write(const CellFrame& frame, std::string& out);

  private:
    // Writes the cells of changed_, one colour after another.
    void write_by_colour(const CellFrame& frame, std::string& out);
    // Writes the cells of pass_, all in one colour.
    void write_pass(const CellFrame& frame, std::string& out);
    // The cheapest way from the cursor to a cell: its cost in bytes and how.
    struct MovePlan {
        int cost = 0;
        int way = 0;
        int horizontal = 0;
    };
    MovePlan plan_move(int column, int row, const CellFrame& frame) const;
    void move_cursor(int column, int row, const CellFrame& frame, std::string& out);
    void put_cell(const TerminalCell& cell, int columns, std::string& out);
    bool can_retype(const TerminalCell& cell) const;

    struct Place {
        int column;
        int row;
    };

    ColourDepth depth_;
    bool valid_ = false;
    CellFrame shown_;
    TerminalColour foreground_ = kDefaultColour;
    TerminalColour background_ = kDefaultColour;
    bool cursor_known_ = false;
    int cursor_column_ = 0;
    int cursor_row_ = 0;
    std::vector<Place> changed_;
    std::vector<Place> pass_;
    std::vector<TerminalColour> colours_;
};

// Appends `character` in UTF-8.
void append_utf8(std::string& out, char32_t character);

}  // namespace linetrail::host
