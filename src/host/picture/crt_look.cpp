#include "host/picture/crt_look.h"

#include <algorithm>
#include <cstddef>

#include "pc/display_colours.h"

namespace linetrail::host {
namespace {

// The formula's weights, over 256: see crt_look.h.
constexpr std::uint64_t kRowWeight[kCrtRowClasses] = {288, 224, 112};  // centre, edge, gap
constexpr std::uint64_t kOwnChannel = 256;
constexpr std::uint64_t kOtherChannel = 176;
constexpr std::uint64_t kCentreTap = 160;
constexpr std::uint64_t kNearTap = 40;
constexpr std::uint64_t kFarTap = 8;

// The sixteen colours differ in the top two bits of their channels, which
// makes a 64-entry table from a pixel to its colour number.
constexpr int quantised(std::uint32_t pixel) {
    return static_cast<int>((pixel >> 22 & 3) << 4 | (pixel >> 14 & 3) << 2 | (pixel >> 6 & 3));
}

struct ColourNumbers {
    std::uint8_t of[64]{};
    constexpr ColourNumbers() {
        for (int colour = 0; colour < kCrtColours; ++colour)
            of[quantised(pc::kCgaColours[colour])] = static_cast<std::uint8_t>(colour);
    }
};
constexpr ColourNumbers kColourNumbers;

int channel(int colour, int which) {  // which: 0 blue, 1 green, 2 red
    return static_cast<int>(pc::kCgaColours[colour] >> (8 * which) & 0xFF);
}

// One term of the formula for every channel, packed 10 bits a channel.
std::uint32_t term(std::uint64_t tap, int row_class, int column, int colour, int other = -1) {
    std::uint32_t packed = 0;
    for (int which = 0; which < 3; ++which) {
        // Column 0 of the mask is red's, 1 green's, 2 blue's.
        const std::uint64_t mask = which == 2 - column ? kOwnChannel : kOtherChannel;
        const std::uint64_t light =
            static_cast<std::uint64_t>(channel(colour, which) + (other >= 0 ? channel(other, which) : 0));
        packed |= static_cast<std::uint32_t>(tap * light * kRowWeight[row_class] * mask >> 24)
                  << (10 * which);
    }
    return packed;
}

// Window pixel i of a `size` long stretch shows source pixel
// floor(i * source_size / size); the first window pixel of source pixel
// `index` is therefore this.
int first_shown_at(int index, int source_size, int size) {
    return static_cast<int>((static_cast<long long>(index) * size + source_size - 1) / source_size);
}

}  // namespace

CrtRow crt_row_class(int row, int rows) {
    if (rows >= 2 && row == rows - 1) return CrtRow::gap;
    if (rows >= 4 && (row == 0 || row == rows - 2)) return CrtRow::edge;
    return CrtRow::centre;
}

std::optional<CrtLayout> crt_layout(WindowSize window, int source_width, int source_height) {
    if (source_width <= 0 || source_height <= 0) return std::nullopt;
    const PictureRect fill = picture_rect(window, 0);
    const int rows = fill.height / source_height;
    if (rows < 1) return std::nullopt;
    const int height = rows * source_height;
    const int width = height * kPictureUnit.width / kPictureUnit.height;
    return CrtLayout{{(window.width - width) / 2, (window.height - height) / 2, width, height}, rows};
}

std::uint8_t crt_colour_number(std::uint32_t pixel) {
    return kColourNumbers.of[quantised(pixel)];
}

CrtTables::CrtTables() {
    for (int row_class = 0; row_class < kCrtRowClasses; ++row_class) {
        for (int column = 0; column < kCrtMaskColumns; ++column) {
            const int at = row_class * kCrtMaskColumns + column;
            for (int colour = 0; colour < kCrtColours; ++colour) {
                centre_[at][colour] = term(kCentreTap, row_class, column, colour);
                for (int other = 0; other < kCrtColours; ++other) {
                    near_[at][colour * kCrtColours + other] =
                        term(kNearTap, row_class, column, colour, other);
                    far_[at][colour * kCrtColours + other] = term(kFarTap, row_class, column, colour, other);
                }
            }
        }
    }
}

std::uint32_t CrtTables::pixel(CrtRow row, int column, const std::array<int, 5>& colours) const {
    return crt_saturate(centre(row, column, colours[2]) + near(row, column, colours[1], colours[3]) +
                        far(row, column, colours[0], colours[4]));
}

const CrtTables& crt_tables() {
    static const CrtTables tables;
    return tables;
}

PictureRect CrtDrawer::draw_area(const pc::Screen& screen, const PictureRect& area, const CrtLayout& layout,
                                 const WindowPixels& window) {
    const PictureRect& place = layout.place;
    if (screen.width <= 0 || screen.height <= 0 || place.width <= 0 || area.width <= 0 || area.height <= 0)
        return {};
    const int width = screen.width;
    if (columns_for_width_ != place.width || columns_for_source_ != width) {
        source_column_.resize(static_cast<std::size_t>(place.width));
        for (int x = 0; x < place.width; ++x)
            source_column_[x] = static_cast<int>(static_cast<long long>(x) * width / place.width);
        columns_for_width_ = place.width;
        columns_for_source_ = width;
    }
    // The glow carries a change two screen pixels either way.
    const int first = std::max(0, area.x - 2);
    const int end = std::min(width, area.x + area.width + 2);
    const int first_column = first_shown_at(first, width, place.width);
    const int end_column = first_shown_at(end, width, place.width);
    // Colour numbers of screen columns [first - 2, end + 2) at [first, end + 4).
    colours_.resize(static_cast<std::size_t>(width) + 4);
    std::uint8_t* const colours = colours_.data() + 2;
    const CrtTables& tables = crt_tables();
    const int rows = layout.rows_per_row;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::uint32_t* const source = screen.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = first - 2; x < end + 2; ++x)
            colours[x] = crt_colour_number(source[std::clamp(x, 0, width - 1)]);
        for (int row = 0; row < rows; ++row) {
            const int slot = CrtTables::slot(crt_row_class(row, rows), 0);
            std::uint32_t* const line = window.pixels +
                                        static_cast<std::ptrdiff_t>(place.y + y * rows + row) * window.pitch +
                                        place.x;
            int column_of_mask = first_column % kCrtMaskColumns;
            for (int x = first_column; x < end_column; ++x) {
                const std::uint8_t* const c = colours + source_column_[x];
                const int at = slot + column_of_mask;
                const std::uint32_t sum = tables.centre_[at][c[0]] +
                                          tables.near_[at][c[-1] * kCrtColours + c[1]] +
                                          tables.far_[at][c[-2] * kCrtColours + c[2]];
                line[x] = crt_saturate(sum) | window.extra_bits;
                if (++column_of_mask == kCrtMaskColumns) column_of_mask = 0;
            }
        }
    }
    return {place.x + first_column, place.y + area.y * rows, end_column - first_column, area.height * rows};
}

}  // namespace linetrail::host
