/*
 * Shrinks a screen of pixels to a grid of braille cells, each 2 dots wide and 4 high with a single
 * colour. braille_dots_for_terminal() picks a dot size that fits the terminal, and
 * encode_braille() turns a screen into cells at a given dot size. The screen's most common colour
 * becomes the background; a dot is set where a pixel differs from it, and the cell takes the most
 * common of its other colours.
 */
#include "host/terminal/braille_image.h"

#include <algorithm>
#include <array>

namespace linetrail::host {
namespace {

constexpr int kFullDotWidth = 320;
constexpr int kFullDotHeight = 200;

// A few colours and how often each was seen, in the order first seen. The
// monitor has 16 colours at most; any beyond that are not counted.
class ColourTally {
  public:
    void add(std::uint32_t colour, int count = 1) {
        for (int i = 0; i < size_; ++i) {
            if (entries_[i].colour == colour) {
                entries_[i].count += count;
                return;
            }
        }
        if (size_ < static_cast<int>(entries_.size())) entries_[size_++] = {colour, count};
    }
    // The strict comparison leaves a tie with the colour seen first. An empty tally gives 0.
    std::uint32_t most_common() const {
        int best = 0;
        for (int i = 1; i < size_; ++i) {
            if (entries_[i].count > entries_[best].count) best = i;
        }
        return size_ == 0 ? 0 : entries_[best].colour;
    }
    // Old entries may stay in the array, since add() overwrites a slot before size_ reaches past
    // it.
    void clear() { size_ = 0; }

  private:
    struct Entry {
        std::uint32_t colour;
        int count;
    };
    std::array<Entry, 16> entries_{};
    int size_ = 0;
};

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
        // This is d * pixels / dots rounded up. For 5 pixels and 3 dots the boundaries are 0, 2,
        // 4, 5, so the dots cover 2, 2 and 1 pixels. The product is taken in long long so that it
        // cannot overflow an int.
        first[d] = static_cast<int>((static_cast<long long>(d) * pixels + dots - 1) / dots);
    }
}

}  // namespace

DotSize braille_dots_for_terminal(int columns, int rows) {
    if (columns < kMinimumColumns || rows < kMinimumRows) return {};
    // The width is held by the full size, by two dots a column, and by what the rows allow at
    // 320:200. For 80 columns and 24 rows that is min(320, 160, 153) = 153; the height is 95.6
    // rounded up to 96, which just fits the 4 * 24 dots there are.
    const int width = std::min({kFullDotWidth, 2 * columns, 4 * rows * kFullDotWidth / kFullDotHeight});
    const int height = std::min(4 * rows, (width * kFullDotHeight + kFullDotWidth - 1) / kFullDotWidth);
    return {width, height};
}

void encode_braille(const pc::Screen& screen, DotSize dots, BrailleImage& image) {
    // Rounded up, so a partly used cell at the right or bottom edge still exists: 153 by 96 dots
    // make 77 columns and 24 rows.
    image.columns = (dots.width + 1) / 2;
    image.rows = (dots.height + 3) / 4;
    image.cells.assign(static_cast<std::size_t>(image.columns) * image.rows, BrailleCell{});
    if (screen.width <= 0 || screen.height <= 0 || dots.width <= 0 || dots.height <= 0) return;
    image.background = most_common_colour(screen);

    std::vector<int> x_first;
    std::vector<int> y_first;
    // No more dots than pixels, so that each dot has at least one pixel. On a screen smaller than
    // the dot size, the cells beyond it stay blank.
    dot_boundaries(screen.width, std::min(dots.width, screen.width), x_first);
    dot_boundaries(screen.height, std::min(dots.height, screen.height), y_first);
    const int dot_columns = static_cast<int>(x_first.size()) - 1;
    const int dot_rows = static_cast<int>(y_first.size()) - 1;

    ColourTally tally;
    for (int row = 0; row < image.rows; ++row) {
        for (int column = 0; column < image.columns; ++column) {
            BrailleCell& cell = image.cells[static_cast<std::size_t>(row) * image.columns + column];
            tally.clear();
            for (int dot_row = 0; dot_row < 4; ++dot_row) {
                const int dy = row * 4 + dot_row;
                if (dy >= dot_rows) break;
                for (int y = y_first[dy]; y < y_first[dy + 1]; ++y) {
                    for (int dot_column = 0; dot_column < 2; ++dot_column) {
                        const int dx = column * 2 + dot_column;
                        if (dx >= dot_columns) break;
                        for (int x = x_first[dx]; x < x_first[dx + 1]; ++x) {
                            const std::uint32_t colour = screen.at(x, y);
                            if (colour == image.background) continue;
                            // One differing pixel is enough to set the dot, so thin lines survive
                            // the shrinking.
                            cell.dots |= braille_dot_bit(dot_column, dot_row);
                            tally.add(colour);
                        }
                    }
                }
            }
            if (cell.dots != 0) cell.colour = tally.most_common();
        }
    }
}

}  // namespace linetrail::host
