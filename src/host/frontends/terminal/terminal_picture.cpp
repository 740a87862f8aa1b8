/*
 * Fills a CellFrame with the centred picture, or with a message when the terminal is too small.
 * compose_picture starts a fresh frame and places each image row; compose_picture_cells later
 * overwrites chosen cells of that same frame. Both go through compose_cells, which turns image
 * coordinates into terminal ones and clips them. compose_hint_below repeats the same centring and
 * has to come after compose_picture, whose reset would wipe the hint.
 */
#include "host/frontends/terminal/terminal_picture.h"

#include <algorithm>

namespace linetrail::host {
namespace {

// Remembers the last colour reduced: a picture has few colours, in long runs.
class ColourCache {
  public:
    explicit ColourCache(ColourDepth depth) : depth_(depth) {}
    TerminalColour operator()(std::uint32_t rgb) {
        if (!valid_ || rgb != rgb_) {
            rgb_ = rgb;
            colour_ = reduce_colour(rgb, depth_);
            valid_ = true;
        }
        return colour_;
    }

  private:
    ColourDepth depth_;
    // Needed because 0 is a real colour: at 256 colours black reduces to 16, but a first lookup of
    // 0 would otherwise match rgb_ and return the initial 0.
    bool valid_ = false;
    std::uint32_t rgb_ = 0;
    TerminalColour colour_ = 0;
};

}  // namespace

bool fits_picture(TerminalSize size) {
    return size.columns >= kMinimumColumns && size.rows >= kMinimumRows;
}

namespace {

// The cells [begin, end) of image row `row` into the terminal, with the
// picture's background; where they are in the terminal.
CellSpan compose_cells(const BrailleImage& image, TerminalSize size, CellSpan span, TerminalColour background,
                       ColourCache& colour, CellFrame& frame) {
    // Negative when the image is wider than the terminal, which the clipping below allows for.
    // With 70 columns and an 80-column image, left is -5, and image columns 5..74 land on terminal
    // columns 0..69.
    const int left = (size.columns - image.columns) / 2;
    const int top = (size.rows - image.rows) / 2;
    const int row = top + span.row;
    // An empty span, which compose_picture_cells leaves out of its result.
    if (row < 0 || row >= size.rows) return {row, 0, 0};
    const int begin = std::max(span.begin, -left);
    const int end = std::min(span.end, size.columns - left);
    for (int column = begin; column < end; ++column) {
        const BrailleCell& cell = image.at(column, span.row);
        TerminalCell& out = frame.at(left + column, row);
        out.background = background;
        // A cell without dots ignores its own colour, so blank cells on one background come out
        // identical. Every field is set in both branches, since the cell may still hold what an
        // earlier frame put there.
        if (cell.dots == 0) {
            out.glyph = U' ';
            out.foreground = kDefaultColour;
        } else {
            out.glyph = braille_character(cell.dots);
            out.foreground = colour(cell.colour);
        }
    }
    return {row, left + begin, left + end};
}

}  // namespace

void compose_picture(const BrailleImage& image, TerminalSize size, ColourDepth depth, CellFrame& frame) {
    frame.reset(size.columns, size.rows);
    ColourCache colour(depth);
    // Kept in a local because the cache remembers a single colour and the first different
    // foreground replaces it.
    const TerminalColour background = colour(image.background);
    for (int row = 0; row < image.rows; ++row)
        compose_cells(image, size, {row, 0, image.columns}, background, colour, frame);
}

void compose_picture_cells(const BrailleImage& image, TerminalSize size, ColourDepth depth,
                           const std::vector<CellSpan>& spans, CellFrame& frame,
                           std::vector<CellSpan>& frame_spans) {
    // The frame is not reset here: cells outside `spans`, the hint's among them, must keep what
    // they had.
    frame_spans.clear();
    ColourCache colour(depth);
    const TerminalColour background = colour(image.background);
    for (const CellSpan span : spans) {
        const CellSpan placed = compose_cells(image, size, span, background, colour, frame);
        if (placed.begin < placed.end) frame_spans.push_back(placed);
    }
}

bool compose_hint_below(const BrailleImage& image, TerminalSize size, std::string_view hint,
                        CellFrame& frame) {
    // With 30 rows and a 25-row image the picture starts at row 2 and the hint goes on row 27.
    // With 25 rows the result would be row 25, past the end, so false is returned and the front
    // end turns to the status area.
    const int row = (size.rows - image.rows) / 2 + image.rows;
    const int width = static_cast<int>(hint.size());
    if (row >= size.rows || width > size.columns) return false;
    const int left = (size.columns - width) / 2;
    // One cell per byte, changing the glyph alone. The cast keeps a byte above 0x7F from turning
    // negative where char is signed.
    for (int i = 0; i < width; ++i) frame.at(left + i, row).glyph = static_cast<unsigned char>(hint[i]);
    return true;
}

std::string too_small_message(TerminalSize size) {
    const std::string needed = std::to_string(kMinimumColumns) + "x" + std::to_string(kMinimumRows);
    const std::string actual = std::to_string(size.columns) + "x" + std::to_string(size.rows);
    // The longest that fits: however narrow the terminal, the size it needs
    // comes before anything else is left out.
    const std::string candidates[] = {
        "linetrail needs a terminal of at least " + needed + " (this one is " + actual + ")",
        "linetrail needs at least " + needed + " (this is " + actual + ")",
        "needs " + needed + " (this is " + actual + ")",
        "needs " + needed,
        needed,
    };
    // A negative width cast directly would become a huge size and let the longest candidate
    // through.
    const std::size_t width = size.columns > 0 ? static_cast<std::size_t>(size.columns) : 0;
    for (const std::string& candidate : candidates) {
        if (candidate.size() <= width) return candidate;
    }
    // Even the bare size is too wide, so it is cut; at width 0 the line is empty.
    return needed.substr(0, width);
}

void compose_too_small(TerminalSize size, CellFrame& frame) {
    frame.reset(size.columns, size.rows);
    if (size.rows <= 0) return;
    const std::string message = too_small_message(size);
    // The message is never longer than the terminal is wide, so each index is a column of row 0.
    for (std::size_t i = 0; i < message.size(); ++i) frame.at(static_cast<int>(i), 0).glyph = message[i];
}

}  // namespace linetrail::host
