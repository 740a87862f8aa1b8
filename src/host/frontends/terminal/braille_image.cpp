#include "host/frontends/terminal/braille_image.h"

#include <algorithm>
#include <cstring>

#include "host/frontends/terminal/colour_tally.h"

namespace linetrail::host {
namespace {

constexpr int kFullDotWidth = 320;
constexpr int kFullDotHeight = 200;
// Pixels compared at a time in finding what changed in a row.
constexpr int kChunk = 16;

std::uint32_t most_common_colour(const pc::Screen& screen) {
    ColourTally tally;
    // Runs of one colour are long on this monitor: count them as runs.
    const std::uint32_t* pixel = screen.pixels.data();
    const std::uint32_t* const end = pixel + screen.pixels.size();
    while (pixel != end) {
        const std::uint32_t colour = *pixel;
        const std::uint32_t* run_end = pixel + 1;
        while (run_end != end && *run_end == colour) ++run_end;
        tally.add(colour, static_cast<int>(run_end - pixel));
        pixel = run_end;
    }
    return tally.most_common();
}

// first[d] is the first pixel of dot d, first[dots] the end: the pixels x with
// floor(x * dots / pixels) == d. Each pixel belongs to exactly one dot.
void dot_boundaries(int pixels, int dots, std::vector<int>& first) {
    first.resize(static_cast<std::size_t>(dots) + 1);
    for (int d = 0; d <= dots; ++d) {
        first[d] = static_cast<int>((static_cast<long long>(d) * pixels + dots - 1) / dots);
    }
}

}  // namespace

DotSize braille_dots_for_terminal(int columns, int rows) {
    if (columns < kMinimumColumns || rows < kMinimumRows) return {};
    const int width = std::min({kFullDotWidth, 2 * columns, 4 * rows * kFullDotWidth / kFullDotHeight});
    const int height = std::min(4 * rows, (width * kFullDotHeight + kFullDotWidth - 1) / kFullDotWidth);
    return {width, height};
}

namespace {

// One pixel a dot: two pixels of row `y` make one row of dots in the cells
// of its row (`cells`). Returns how many pixels of the row are lit.
int light_row(const pc::Screen& screen, int y, std::uint32_t background, BrailleCell* cells) {
    const std::uint32_t* const pixels = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
    const std::uint8_t left = braille_dot_bit(0, y % 4);
    const std::uint8_t right = braille_dot_bit(1, y % 4);
    int lit = 0;
    int x = 0;
    for (; x + 1 < screen.width; x += 2) {
        const bool left_lit = pixels[x] != background;
        const bool right_lit = pixels[x + 1] != background;
        cells[x / 2].dots |= static_cast<std::uint8_t>((left_lit ? left : 0) | (right_lit ? right : 0));
        lit += left_lit + right_lit;
    }
    if (x < screen.width && pixels[x] != background) {
        cells[x / 2].dots |= left;
        ++lit;
    }
    return lit;
}

// The colour of each cell of cell row `row` with a lit dot, from the pixels under it.
void colour_cells(const pc::Screen& screen, const std::vector<int>& x_first, const std::vector<int>& y_first,
                  int row, BrailleImage& image) {
    const int dot_columns = static_cast<int>(x_first.size()) - 1;
    const int dot_rows = static_cast<int>(y_first.size()) - 1;
    ColourTally tally;
    for (int column = 0; column < image.columns; ++column) {
        BrailleCell& cell = image.cells[static_cast<std::size_t>(row) * image.columns + column];
        if (cell.dots == 0) continue;
        const int y_end = y_first[std::min(row * 4 + 4, dot_rows)];
        const int x_begin = x_first[column * 2];
        const int x_end = x_first[std::min(column * 2 + 2, dot_columns)];
        // Mostly the lit pixels of a cell are all of one colour: counted
        // only when they are not.
        bool one_colour = true;
        std::uint32_t first = image.background;
        for (int y = y_first[row * 4]; y < y_end && one_colour; ++y) {
            const std::uint32_t* const pixels =
                screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
            for (int x = x_begin; x < x_end; ++x) {
                if (pixels[x] == image.background || pixels[x] == first) continue;
                if (first != image.background) {
                    one_colour = false;
                    break;
                }
                first = pixels[x];
            }
        }
        if (one_colour) {
            cell.colour = first;
            continue;
        }
        tally.clear();
        for (int y = y_first[row * 4]; y < y_end; ++y) {
            const std::uint32_t* const pixels =
                screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
            for (int x = x_begin; x < x_end; ++x) {
                if (pixels[x] != image.background) tally.add(pixels[x]);
            }
        }
        cell.colour = tally.most_common();
    }
}

// Sets the dots of `image` for the pixels that differ from `background` and
// returns how many pixels do. `x_first` and `y_first` map pixels to dots.
long light_dots(const pc::Screen& screen, std::uint32_t background, const std::vector<int>& x_first,
                const std::vector<int>& y_first, BrailleImage& image) {
    for (BrailleCell& cell : image.cells) cell = BrailleCell{};
    const int dot_columns = static_cast<int>(x_first.size()) - 1;
    const int dot_rows = static_cast<int>(y_first.size()) - 1;
    long lit = 0;
    if (dot_columns == screen.width && dot_rows == screen.height) {
        for (int y = 0; y < screen.height; ++y) {
            BrailleCell* const cells = image.cells.data() + static_cast<std::size_t>(y / 4) * image.columns;
            lit += light_row(screen, y, background, cells);
        }
        return lit;
    }
    std::vector<std::uint8_t> column_bit(static_cast<std::size_t>(screen.width));
    std::vector<int> column_cell(static_cast<std::size_t>(screen.width));
    for (int dx = 0; dx < dot_columns; ++dx) {
        for (int x = x_first[dx]; x < x_first[dx + 1]; ++x) {
            column_bit[x] = static_cast<std::uint8_t>(dx % 2);
            column_cell[x] = dx / 2;
        }
    }
    for (int dy = 0; dy < dot_rows; ++dy) {
        const std::uint8_t bits[2] = {braille_dot_bit(0, dy % 4), braille_dot_bit(1, dy % 4)};
        BrailleCell* const cell_row = image.cells.data() + static_cast<std::size_t>(dy / 4) * image.columns;
        for (int y = y_first[dy]; y < y_first[dy + 1]; ++y) {
            const std::uint32_t* const pixels =
                screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
            for (int x = 0; x < screen.width; ++x) {
                if (pixels[x] == background) continue;
                cell_row[column_cell[x]].dots |= bits[column_bit[x]];
                ++lit;
            }
        }
    }
    return lit;
}

// Whether kChunk pixels are the same in both: a fixed count, so the
// compiler compares several at a time.
bool same_chunk(const std::uint32_t* a, const std::uint32_t* b) {
    std::uint32_t differ = 0;
    for (int p = 0; p < kChunk; ++p) differ |= a[p] ^ b[p];
    return differ == 0;
}

// Cell (`column`, `row`) made again from the pixels under it, one pixel a dot.
void encode_cell(const pc::Screen& screen, int column, int row, BrailleImage& image) {
    BrailleCell& cell = image.cells[static_cast<std::size_t>(row) * image.columns + column];
    cell = BrailleCell{};
    ColourTally tally;
    const int x_end = std::min(column * 2 + 2, screen.width);
    const int y_end = std::min(row * 4 + 4, screen.height);
    for (int y = row * 4; y < y_end; ++y) {
        const std::uint32_t* const pixels = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
        for (int x = column * 2; x < x_end; ++x) {
            if (pixels[x] == image.background) continue;
            cell.dots |= braille_dot_bit(x - column * 2, y - row * 4);
            tally.add(pixels[x]);
        }
    }
    cell.colour = cell.dots == 0 ? 0 : tally.most_common();
}

}  // namespace

void take_changed_cells(BrailleImage& image) {
    constexpr int kAtATime = 8;
    constexpr std::uint8_t kClear[kAtATime] = {};
    image.redone.clear();
    for (int row = 0; row < image.rows; ++row) {
        if (image.row_changed[static_cast<std::size_t>(row)] == 0) continue;
        image.row_changed[static_cast<std::size_t>(row)] = 0;
        std::uint8_t* const cells = image.cell_changed.data() + static_cast<std::size_t>(row) * image.columns;
        // A row's flags are mostly clear: passed over eight at a time.
        int column = 0;
        for (; column < image.columns; ++column) {
            if (column % kAtATime == 0 && column + kAtATime <= image.columns &&
                std::memcmp(cells + column, kClear, kAtATime) == 0) {
                column += kAtATime - 1;
                continue;
            }
            if (cells[column] == 0) continue;
            cells[column] = 0;
            add_cell(image.redone, column, row);
        }
    }
}

void encode_braille(const pc::Screen& screen, DotSize dots, BrailleImage& image) {
    image.columns = (dots.width + 1) / 2;
    image.rows = (dots.height + 3) / 4;
    image.cells.resize(static_cast<std::size_t>(image.columns) * image.rows);
    image.redone.clear();
    for (int row = 0; row < image.rows; ++row) image.redone.push_back({row, 0, image.columns});
    image.encoded_pixels.clear();
    if (screen.width <= 0 || screen.height <= 0 || dots.width <= 0 || dots.height <= 0) {
        for (BrailleCell& cell : image.cells) cell = BrailleCell{};
        image.encoded_width = 0;
        return;
    }
    std::vector<int> x_first;
    std::vector<int> y_first;
    dot_boundaries(screen.width, std::min(dots.width, screen.width), x_first);
    dot_boundaries(screen.height, std::min(dots.height, screen.height), y_first);

    // The background seldom changes: try the last one. When no more than
    // half the pixels differ from it, it is still the most common colour;
    // otherwise count the colours and light the dots again.
    long lit = light_dots(screen, image.background, x_first, y_first, image);
    if (lit * 2 > static_cast<long>(screen.pixels.size())) {
        image.background = most_common_colour(screen);
        lit = light_dots(screen, image.background, x_first, y_first, image);
    }
    image.lit = lit;

    // Then the colour of each cell with a lit dot, from the pixels under it.
    for (int row = 0; row < image.rows; ++row) colour_cells(screen, x_first, y_first, row, image);
    image.encoded_width = screen.width;
    image.encoded_height = screen.height;
    image.encoded_dots = dots;
    if (dots.width == screen.width && dots.height == screen.height) image.encoded_pixels = screen.pixels;
}

void update_braille(const pc::Screen& screen, DotSize dots, const std::vector<RowSpan>& changed,
                    BrailleImage& image) {
    // Only when every pixel is a dot and the image is of a picture this size.
    const bool one_to_one =
        dots.width == screen.width && dots.height == screen.height && screen.width > 0 && screen.height > 0;
    if (!one_to_one || image.encoded_width != screen.width || image.encoded_height != screen.height ||
        image.encoded_dots != dots || image.encoded_pixels.size() != screen.pixels.size()) {
        encode_braille(screen, dots, image);
        return;
    }
    // Which pixels of the rows changed, and so which cells: a line crosses
    // most rows of the picture in a frame but few pixels of each.
    image.cell_changed.resize(image.cells.size());
    image.row_changed.resize(static_cast<std::size_t>(image.rows));
    const std::uint32_t background = image.background;
    long lit = image.lit;
    for (const RowSpan run : changed) {
        for (int y = std::max(run.begin, 0); y < std::min(run.end, screen.height); ++y) {
            const std::uint32_t* const now =
                screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
            std::uint32_t* const before =
                image.encoded_pixels.data() + static_cast<std::size_t>(y) * screen.width;
            std::uint8_t* const cells =
                image.cell_changed.data() + static_cast<std::size_t>(y / 4) * image.columns;
            for (int x = 0; x < screen.width; x += kChunk) {
                const int chunk_end = std::min(x + kChunk, screen.width);
                if (chunk_end == x + kChunk && same_chunk(now + x, before + x)) continue;
                for (int p = x; p < chunk_end; ++p) {
                    if (now[p] == before[p]) continue;
                    lit += (now[p] != background) - (before[p] != background);
                    before[p] = now[p];
                    cells[p / 2] = 1;
                }
                image.row_changed[static_cast<std::size_t>(y / 4)] = 1;
            }
        }
    }
    image.lit = lit;
    take_changed_cells(image);
    // More than half the pixels lit: the background may be another colour now.
    if (lit * 2 > static_cast<long>(screen.pixels.size())) {
        encode_braille(screen, dots, image);
        return;
    }
    for (const CellSpan span : image.redone) {
        for (int column = span.begin; column < span.end; ++column)
            encode_cell(screen, column, span.row, image);
    }
}

}  // namespace linetrail::host
