// Turns what the terminal shows into the next frame with as few bytes as it
// can: only the cells that changed, the cheapest cursor move across each gap
// between them and no colour change that keeps the colour, all of a frame
// inside one synchronized-output bracket so the terminal never shows half a
// frame. A frame that changes nothing costs nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/frontends/terminal/cell_frame.h"
#include "host/frontends/terminal/colour_passes.h"
#include "host/terminal_io/cursor_move.h"
#include "host/terminal_io/terminal_colours.h"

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
    // The same for a frame that differs from the last one written only in
    // the cells of `spans`: only those are compared. Everything is when
    // what the terminal shows is not known.
    void write_cells(const CellFrame& frame, const std::vector<CellSpan>& spans, std::string& out);

  private:
    using Place = CellPlace;
    // A run of changed cells side by side in one row: [begin, end).
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Run {
        int row;
        int begin;
        int end;
        bool written = false;
        std::size_t previous = kNone;  // in its chain
        std::size_t next = kNone;
        std::size_t chain = 0;  // a run of the same chain, up to the one that names it
    };
    struct Link {
        int cost;
        std::uint32_t from;
        std::uint32_t to;
    };

    void write_frame(const CellFrame& frame, const std::vector<CellSpan>* spans, std::string& out);
    void find_changes(const CellFrame& frame, CellSpan span);
    // Writes the cells of changed_, one colour after another.
    void write_by_colour(const CellFrame& frame, std::string& out);
    // Writes the cells of pass_, all in one colour, nearest run first.
    void write_pass(const CellFrame& frame, std::string& out);
    void link_runs(const CellFrame& frame);
    std::size_t chain_of(std::size_t run);
    std::size_t next_head(std::size_t first_left, const CellFrame& frame) const;
    void write_run(Run& run, const CellFrame& frame, std::string& out);
    CursorMove plan_move(int column, int row, const CellFrame& frame) const;
    int retype_cost(int from, int to, int row, const CellFrame& frame, int limit) const;
    void move_cursor(int column, int row, const CellFrame& frame, std::string& out);
    void put_cell(const TerminalCell& cell, int columns, std::string& out);
    bool can_retype(const TerminalCell& cell) const;
    // What typing the cells [from, to) of `row` again would cost in the
    // colours of the cell at `to`, for choosing the order to write in.
    int planned_retype_cost(int from, int to, int row, const CellFrame& frame) const;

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
    ColourPasses passes_;
    std::vector<Run> runs_;
    std::vector<Link> links_;
    MoveCosts move_costs_;
    std::vector<Link> sorted_links_;
    std::vector<std::size_t> first_run_of_row_;  // runs_ of row r: [first_run_of_row_[r], [r + 1])
    std::vector<TerminalColour> colours_;
};

// The bytes `character` takes in UTF-8.
inline int utf8_length(char32_t character) {
    if (character < 0x80) return 1;
    if (character < 0x800) return 2;
    if (character < 0x10000) return 3;
    return 4;
}

// Appends `character` in UTF-8.
void append_utf8(std::string& out, char32_t character);

}  // namespace linetrail::host
