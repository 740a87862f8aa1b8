/*
 * Nearest-neighbour scaling built on one mapping, floor(i * source_size / size), used for rows and
 * columns alike. draw_rows() is draw_area() over the full width. draw_area() builds the first
 * window line of each source row, then copies it to the other lines that show the same row. The
 * table of source columns is kept between calls, so an instance holds state and suits repeated
 * draws at one size.
 */
#include "host/picture/picture_scaler.h"

#include <cstring>

namespace linetrail::host {
namespace {

// Window pixel i of a `size` long stretch shows source pixel
// floor(i * source_size / size); the first window pixel of source pixel
// `index` is therefore this.
int first_shown_at(int index, int source_size, int size) {
    // Rounds index * size / source_size up. For 200 rows shown 480 high, row 1 starts at 3 (from
    // 2.4) and row 2 at 5 (from 4.8), so row 1 fills window rows 3 and 4. The product is taken in
    // 64 bits so that it cannot overflow an int.
    return static_cast<int>((static_cast<long long>(index) * size + source_size - 1) / source_size);
}

// `count` source pixels, each `Times` times over: the usual scales written
// out, so the compiler unrolls them.
template <int Times>
void repeat_pixels(const std::uint32_t* source, int count, std::uint32_t extra_bits, std::uint32_t* out) {
    for (int x = 0; x < count; ++x) {
        const std::uint32_t pixel = source[x] | extra_bits;
        for (int k = 0; k < Times; ++k) out[x * Times + k] = pixel;
    }
}

}  // namespace

RowSpan PictureScaler::window_rows_of(int row, int source_height, const PictureRect& place) {
    // The end is the next row's start, so neighbouring rows meet without gap or overlap.
    return {first_shown_at(row, source_height, place.height),
            first_shown_at(row + 1, source_height, place.height)};
}

RowSpan PictureScaler::draw_rows(const pc::Screen& screen, int first_row, int end_row,
                                 const PictureRect& place, std::uint32_t* surface, int pitch,
                                 std::uint32_t extra_bits) {
    if (screen.width <= 0 || screen.height <= 0 || place.width <= 0 || place.height <= 0 ||
        first_row >= end_row) {
        return {};
    }
    draw_area(screen, {0, first_row, screen.width, end_row - first_row}, place, surface, pitch, extra_bits);
    return {window_rows_of(first_row, screen.height, place).begin,
            window_rows_of(end_row - 1, screen.height, place).end};
}

PictureRect PictureScaler::draw_area(const pc::Screen& screen, const PictureRect& area,
                                     const PictureRect& place, std::uint32_t* surface, int pitch,
                                     std::uint32_t extra_bits) {
    if (screen.width <= 0 || screen.height <= 0 || place.width <= 0 || place.height <= 0 || area.width <= 0 ||
        area.height <= 0) {
        return {};
    }
    // The table depends on the two widths alone; moving the place or changing a height keeps it
    // valid.
    if (columns_for_width_ != place.width || columns_for_source_ != screen.width) {
        source_column_.resize(static_cast<std::size_t>(place.width));
        for (int x = 0; x < place.width; ++x) {
            source_column_[x] = static_cast<int>(static_cast<long long>(x) * screen.width / place.width);
        }
        columns_for_width_ = place.width;
        columns_for_source_ = screen.width;
    }
    const int first_row = area.y;
    const int end_row = area.y + area.height;
    // Columns here count from place.x, as rows do from place.y, so the place is added only when
    // addressing the surface.
    const int first_column = first_shown_at(area.x, screen.width, place.width);
    const int end_column = first_shown_at(area.x + area.width, screen.width, place.width);
    const std::size_t line_bytes =
        static_cast<std::size_t>(end_column - first_column) * sizeof(std::uint32_t);
    // A place narrower than the screen gives times 0 but also a nonzero remainder, so it takes the
    // table path below.
    const bool whole_multiple = place.width % screen.width == 0;
    const int times = place.width / screen.width;
    for (int row = first_row; row < end_row; ++row) {
        const RowSpan rows = window_rows_of(row, screen.height, place);
        // When shrinking, some source rows have no window row: 200 rows shown 100 high give row 1
        // the span [1, 1). Drawing it anyway would write over the line that belongs to row 2.
        if (rows.begin >= rows.end) continue;
        const std::uint32_t* const source =
            screen.pixels.data() + static_cast<std::size_t>(row) * screen.width;
        std::uint32_t* const first_line =
            surface + static_cast<std::ptrdiff_t>(place.y + rows.begin) * pitch + place.x + first_column;
        // At a whole multiple k, first_column is exactly area.x * k and the span is area.width * k
        // pixels, so repeating each pixel fills the same columns as the table would.
        if (whole_multiple) {
            // A whole multiple, as at the usual sizes: each pixel k times over.
            switch (times) {
                case 2:
                    repeat_pixels<2>(source + area.x, area.width, extra_bits, first_line);
                    break;
                case 3:
                    repeat_pixels<3>(source + area.x, area.width, extra_bits, first_line);
                    break;
                case 4:
                    repeat_pixels<4>(source + area.x, area.width, extra_bits, first_line);
                    break;
                default:
                    std::uint32_t* out = first_line;
                    for (int x = 0; x < area.width; ++x) {
                        const std::uint32_t pixel = source[area.x + x] | extra_bits;
                        for (int k = 0; k < times; ++k) *out++ = pixel;
                    }
            }
        } else {
            for (int x = first_column; x < end_column; ++x) {
                // The table is indexed by the column within the whole picture, the output by the
                // column within the area.
                first_line[x - first_column] = source[source_column_[x]] | extra_bits;
            }
        }
        // The other window rows of this source row are the same.
        for (int y = rows.begin + 1; y < rows.end; ++y) {
            std::memcpy(surface + static_cast<std::ptrdiff_t>(place.y + y) * pitch + place.x + first_column,
                        first_line, line_bytes);
        }
    }
    // The height can come out 0 when every row of the area was squeezed out.
    const int top = window_rows_of(first_row, screen.height, place).begin;
    const int bottom = window_rows_of(end_row - 1, screen.height, place).end;
    return {place.x + first_column, place.y + top, end_column - first_column, bottom - top};
}

}  // namespace linetrail::host
