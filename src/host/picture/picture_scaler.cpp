#include "host/picture/picture_scaler.h"

#include <cstring>

namespace linetrail::host {

RowSpan PictureScaler::window_rows_of(int row, int source_height, const PictureRect& place) {
    // Window row y shows source row floor(y * source_height / height).
    const auto first = [&](int r) {
        return static_cast<int>((static_cast<long long>(r) * place.height + source_height - 1) /
                                source_height);
    };
    return {first(row), first(row + 1)};
}

RowSpan PictureScaler::draw_rows(const pc::Screen& screen, int first_row, int end_row,
                                 const PictureRect& place, std::uint32_t* surface, int pitch,
                                 std::uint32_t extra_bits) {
    if (screen.width <= 0 || screen.height <= 0 || place.width <= 0 || place.height <= 0 ||
        first_row >= end_row) {
        return {};
    }
    if (columns_for_width_ != place.width || columns_for_source_ != screen.width) {
        source_column_.resize(static_cast<std::size_t>(place.width));
        for (int x = 0; x < place.width; ++x) {
            source_column_[x] = static_cast<int>(static_cast<long long>(x) * screen.width / place.width);
        }
        columns_for_width_ = place.width;
        columns_for_source_ = screen.width;
    }
    const RowSpan span{window_rows_of(first_row, screen.height, place).begin,
                       window_rows_of(end_row - 1, screen.height, place).end};
    for (int row = first_row; row < end_row; ++row) {
        const RowSpan rows = window_rows_of(row, screen.height, place);
        if (rows.begin >= rows.end) continue;
        const std::uint32_t* const source =
            screen.pixels.data() + static_cast<std::size_t>(row) * screen.width;
        std::uint32_t* const first_line =
            surface + static_cast<std::ptrdiff_t>(place.y + rows.begin) * pitch + place.x;
        if (place.width % screen.width == 0) {
            // A whole multiple, as at the usual sizes: each pixel k times over.
            const int times = place.width / screen.width;
            std::uint32_t* out = first_line;
            for (int x = 0; x < screen.width; ++x) {
                const std::uint32_t pixel = source[x] | extra_bits;
                for (int k = 0; k < times; ++k) *out++ = pixel;
            }
        } else {
            for (int x = 0; x < place.width; ++x) first_line[x] = source[source_column_[x]] | extra_bits;
        }
        // The other window rows of this source row are the same.
        for (int y = rows.begin + 1; y < rows.end; ++y) {
            std::memcpy(surface + static_cast<std::ptrdiff_t>(place.y + y) * pitch + place.x, first_line,
                        static_cast<std::size_t>(place.width) * sizeof(std::uint32_t));
        }
    }
    return span;
}

}  // namespace linetrail::host
