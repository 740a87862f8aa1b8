#include "host/frontends/terminal/diff_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace linetrail::host {
namespace {

// How many rows above and below the cursor's the next run is looked for in:
// the lines of a picture run on from row to row.
constexpr int kNearRows = 2;
// And how far along the row: a line goes on near where it was, and a run
// further away is for a chain's end to reach (looking further made the
// frames no smaller, and took most of the time).
constexpr int kNearColumns = 16;
// Links dearer than this are left for the chains' own ends to choose.
constexpr int kMostLinkCost = 6;

}  // namespace

void append_utf8(std::string& out, char32_t character) {
    const auto c = static_cast<std::uint32_t>(character);
    char bytes[4];
    std::size_t length;
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        length = 1;
    } else if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | c >> 6);
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        length = 2;
    } else if (c < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | c >> 12);
        bytes[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        length = 3;
    } else {
        bytes[0] = static_cast<char>(0xF0 | c >> 18);
        bytes[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
        length = 4;
    }
    out.append(bytes, length);
}

void DiffWriter::write(const CellFrame& frame, std::string& out) {
    write_frame(frame, nullptr, out);
}

void DiffWriter::write_cells(const CellFrame& frame, const std::vector<CellSpan>& spans, std::string& out) {
    write_frame(frame, &spans, out);
}

void DiffWriter::write_frame(const CellFrame& frame, const std::vector<CellSpan>* spans, std::string& out) {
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
        spans = nullptr;
    }
    changed_.clear();
    if (spans == nullptr) {
        for (int row = 0; row < frame.rows; ++row) find_changes(frame, {row, 0, frame.columns});
    } else {
        for (const CellSpan span : *spans) find_changes(frame, span);
    }
    if (!changed_.empty()) write_by_colour(frame, out);
    if (out.size() == body) {
        out.resize(start);
        return;
    }
    out += kEndSynchronizedFrame;
}

void DiffWriter::find_changes(const CellFrame& frame, CellSpan span) {
    if (span.row < 0 || span.row >= frame.rows) return;
    const TerminalCell* const wanted = &frame.at(0, span.row);
    const TerminalCell* const shown = &shown_.at(0, span.row);
    for (int column = std::max(span.begin, 0); column < std::min(span.end, frame.columns); ++column) {
        if (!looks_the_same(wanted[column], shown[column])) changed_.push_back({column, span.row});
    }
}

void DiffWriter::write_by_colour(const CellFrame& frame, std::string& out) {
    // The changed cells are written one colour at a time, the colour the
    // terminal is set to first: a colour change costs more bytes than the
    // cursor moves it saves (also when the colours take turns row by row).
    // Spaces show no foreground: ColourPasses puts each in a pass.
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
    const std::vector<std::uint32_t>& pass_of = passes_.choose(changed_, frame, colours_);
    for (std::size_t pass = 0; pass < colours_.size(); ++pass) {
        pass_.clear();
        for (std::size_t i = 0; i < changed_.size(); ++i) {
            if (pass_of[i] == pass) pass_.push_back(changed_[i]);
        }
        write_pass(frame, out);
    }
}

void DiffWriter::write_pass(const CellFrame& frame, std::string& out) {
    // The pass's cells in runs, in reading order, and where each row's begin.
    runs_.clear();
    for (const Place& place : pass_) {
        if (!runs_.empty() && runs_.back().row == place.row && runs_.back().end == place.column) {
            ++runs_.back().end;
        } else {
            runs_.push_back({place.row, place.column, place.column + 1});
        }
    }
    first_run_of_row_.assign(static_cast<std::size_t>(frame.rows) + 1, 0);
    for (const Run& run : runs_) ++first_run_of_row_[static_cast<std::size_t>(run.row) + 1];
    for (std::size_t row = 1; row < first_run_of_row_.size(); ++row)
        first_run_of_row_[row] += first_run_of_row_[row - 1];

    link_runs(frame);
    // Chain after chain, the one that begins nearest the cursor next.
    std::size_t first_left = 0;
    std::size_t done = 0;
    while (done < runs_.size()) {
        while (runs_[first_left].written || runs_[first_left].previous != kNone) ++first_left;
        for (std::size_t i = next_head(first_left, frame); i != kNone; i = runs_[i].next) {
            write_run(runs_[i], frame, out);
            ++done;
        }
    }
}

void DiffWriter::write_run(Run& run, const CellFrame& frame, std::string& out) {
    run.written = true;
    for (int column = run.begin; column < run.end; ++column) {
        const TerminalCell& wanted = frame.at(column, run.row);
        TerminalCell& shown = shown_.at(column, run.row);
        if (looks_the_same(wanted, shown)) continue;  // typed again on the way to another
        move_cursor(column, run.row, frame, out);
        put_cell(wanted, frame.columns, out);
        shown = wanted;
    }
}

void DiffWriter::link_runs(const CellFrame& frame) {
    // A line of the picture crosses row after row: its runs are best written
    // one after the other, up or down it, a line feed or a reverse index and
    // a short step apart, where reading order jumps from one line to the
    // next across the row and back. So the cheapest links between runs on
    // nearby rows are taken first, as long as each run follows one and leads
    // to one and no chain closes on itself.
    links_.clear();
    move_costs_.size_for(frame.columns, frame.rows);
    for (std::size_t from = 0; from < runs_.size(); ++from) {
        const Run& run = runs_[from];
        if (run.end >= frame.columns) continue;  // the cursor is lost at the margin
        const int top = std::max(run.row - kNearRows, 0);
        const int bottom = std::min(run.row + kNearRows + 1, frame.rows);
        for (std::size_t to = first_run_of_row_[static_cast<std::size_t>(top)];
             to < first_run_of_row_[static_cast<std::size_t>(bottom)]; ++to) {
            // Back along the same row is never the way a line goes.
            if (runs_[to].row == run.row && to <= from) continue;
            // Typing a few cells between again, in the colours the pass
            // writes in, is priced too.
            const Run& next = runs_[to];
            if (std::abs(next.begin - run.end) > kNearColumns) continue;
            const int retype = next.begin > run.end && next.begin - run.end <= kMostLinkCost
                                   ? planned_retype_cost(run.end, next.begin, next.row, frame)
                                   : kNoWay;
            const int cost = move_costs_.cost(run.end, run.row, next.begin, next.row, retype);
            if (cost <= kMostLinkCost)
                links_.push_back({cost, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to)});
        }
    }
    // Cheapest first, and in reading order among links of one cost: sorted
    // by cost alone, keeping the order they were found in.
    std::array<std::size_t, kMostLinkCost + 2> first_of_cost{};
    for (const Link& link : links_) ++first_of_cost[static_cast<std::size_t>(link.cost) + 1];
    for (std::size_t cost = 1; cost < first_of_cost.size(); ++cost)
        first_of_cost[cost] += first_of_cost[cost - 1];
    sorted_links_.resize(links_.size());
    for (const Link& link : links_)
        sorted_links_[first_of_cost[static_cast<std::size_t>(link.cost)]++] = link;
    for (Run& run : runs_) run.chain = static_cast<std::size_t>(&run - runs_.data());
    for (const Link& link : sorted_links_) {
        Run& from = runs_[link.from];
        Run& to = runs_[link.to];
        if (from.next != kNone || to.previous != kNone) continue;
        const std::size_t from_chain = chain_of(link.from);
        if (from_chain == chain_of(link.to)) continue;
        from.next = link.to;
        to.previous = link.from;
        runs_[from_chain].chain = chain_of(link.to);
    }
}

std::size_t DiffWriter::chain_of(std::size_t run) {
    while (runs_[run].chain != run) {
        runs_[run].chain = runs_[runs_[run].chain].chain;
        run = runs_[run].chain;
    }
    return run;
}

std::size_t DiffWriter::next_head(std::size_t first_left, const CellFrame& frame) const {
    if (!cursor_known_) return first_left;
    std::size_t best = first_left;
    int best_cost = plan_move(runs_[first_left].begin, runs_[first_left].row, frame).cost;
    for (std::size_t i = first_left + 1; i < runs_.size() && best_cost > 1; ++i) {
        const Run& run = runs_[i];
        if (run.written || run.previous != kNone) continue;
        // Far rows are given up on cheaply, before pricing every way there.
        if (move_costs_.lower_bound(cursor_column_, cursor_row_, run.begin, run.row) >= best_cost) continue;
        const int cost = plan_move(run.begin, run.row, frame).cost;
        if (cost < best_cost) {
            best = i;
            best_cost = cost;
        }
    }
    return best;
}

int DiffWriter::planned_retype_cost(int from, int to, int row, const CellFrame& frame) const {
    const TerminalCell& first = frame.at(to, row);
    int cost = 0;
    for (int column = from; column < to; ++column) {
        const TerminalCell& cell = frame.at(column, row);
        if (cell.background != first.background ||
            (cell.glyph != U' ' && cell.foreground != first.foreground))
            return kNoWay;
        cost += utf8_length(cell.glyph);
    }
    return cost;
}

bool DiffWriter::can_retype(const TerminalCell& cell) const {
    if (cell.background != background_) return false;
    return cell.glyph == U' ' || cell.foreground == foreground_;
}

// What typing the cells [from, to) of `row` as the frame has them costs, or
// kNoWay when one needs a colour change or it would cost `limit` or more.
int DiffWriter::retype_cost(int from, int to, int row, const CellFrame& frame, int limit) const {
    int cost = 0;
    for (int column = from; column < to; ++column) {
        const TerminalCell& cell = frame.at(column, row);
        if (!can_retype(cell)) return kNoWay;
        cost += utf8_length(cell.glyph);
        if (cost >= limit) return kNoWay;
    }
    return cost;
}

CursorMove DiffWriter::plan_move(int column, int row, const CellFrame& frame) const {
    if (!cursor_known_) return absolute_move(column, row);
    if (cursor_column_ == column && cursor_row_ == row) return {0};
    // Typing the unchanged cells in between again may be shorter still,
    // when they need no colour change: priced only while it can win.
    const CursorMove without = cheapest_move(cursor_column_, cursor_row_, column, row, kNoWay, kNoWay);
    const int vertical = without.absolute ? 0 : without.cost - cheapest_across(cursor_column_, column).cost;
    const int limit = without.cost - vertical;
    const int retype =
        column > cursor_column_ ? retype_cost(cursor_column_, column, row, frame, limit) : kNoWay;
    const int from_margin =
        column > 0 && column < limit ? retype_cost(0, column, row, frame, limit - 1) : kNoWay;
    if (retype == kNoWay && from_margin == kNoWay) return without;
    return cheapest_move(cursor_column_, cursor_row_, column, row, retype, from_margin);
}

void DiffWriter::move_cursor(int column, int row, const CellFrame& frame, std::string& out) {
    // Mostly the cursor is there already: the cell before was just written.
    if (cursor_known_ && cursor_column_ == column && cursor_row_ == row) return;
    const CursorMove move = plan_move(column, row, frame);
    if (move.cost == 0) return;
    append_move(out, move, cursor_column_, cursor_row_, column, row);
    const bool retype = !move.absolute && (move.horizontal == CursorMove::Horizontal::retype ||
                                           move.horizontal == CursorMove::Horizontal::return_then_retype);
    if (retype) {
        const int from = move.horizontal == CursorMove::Horizontal::retype ? cursor_column_ : 0;
        for (int c = from; c < column; ++c) {
            append_utf8(out, frame.at(c, row).glyph);
            shown_.at(c, row) = frame.at(c, row);
        }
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
