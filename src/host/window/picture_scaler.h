// Scales the monitor's picture into the window's pixels: nearest neighbour,
// so every pixel keeps its exact colour, and only the rows asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "host/window/window_layout.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

struct RowSpan {
    int begin = 0;
    int end = 0;  // one past the last
    bool operator==(const RowSpan&) const = default;
};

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

  private:
    std::vector<int> source_column_;  // for each window column of the picture
    int columns_for_width_ = -1;
    int columns_for_source_ = -1;
};

}  // namespace linetrail::host
