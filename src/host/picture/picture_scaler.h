// Scales the monitor's picture into the window's pixels: nearest neighbour,
// so every pixel keeps its exact colour, and only the rows asked for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/picture/window_layout.h"
#include "pc/screen.h"

namespace linetrail::host {

struct RowSpan {
    int begin = 0;
    int end = 0;  // one past the last
    bool operator==(const RowSpan&) const = default;
};

// Calls `draw(begin, end)` for each run of rows [begin, end) in which `now`
// differs from `shown` (two pictures of the same size), top to bottom: a
// window redraws only what changed since it last showed the screen.
template <typename DrawRows>
void for_each_changed_run(const pc::Screen& now, const pc::Screen& shown, DrawRows draw) {
    const std::size_t row_pixels = static_cast<std::size_t>(now.width);
    const auto row_changed = [&](int row) {
        const std::size_t at = static_cast<std::size_t>(row) * row_pixels;
        return !std::equal(now.pixels.begin() + at, now.pixels.begin() + at + row_pixels,
                           shown.pixels.begin() + at);
    };
    for (int row = 0; row < now.height;) {
        if (!row_changed(row)) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < now.height && row_changed(end)) ++end;
        draw(row, end);
        row = end;
    }
}

class PictureScaler {
  public:
    // The window rows that show source row `row` of a `source_height` picture
    // drawn `place.height` high (relative to place.y).
    static RowSpan window_rows_of(int row, int source_height, const PictureRect& place);

    // Draws source rows [first_row, end_row) of `screen` into `place` of a
    // 32-bit surface (`pitch` pixels a row), each pixel ORed with
    // `extra_bits` (an alpha channel). Returns the window rows drawn.
    RowSpan draw_rows(const pc::Screen& screen, int first_row, int end_row, const PictureRect& place,
                      std::uint32_t* surface, int pitch, std::uint32_t extra_bits = 0);
    // As draw_rows(), only the pixels of `area` (a rectangle of `screen`'s
    // own pixels). Returns the surface's rectangle drawn, empty when none.
    PictureRect draw_area(const pc::Screen& screen, const PictureRect& area, const PictureRect& place,
                          std::uint32_t* surface, int pitch, std::uint32_t extra_bits = 0);

  private:
    std::vector<int> source_column_;  // for each window column of the picture
    int columns_for_width_ = -1;
    int columns_for_source_ = -1;
};

}  // namespace linetrail::host
