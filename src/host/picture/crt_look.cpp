/*
 * Fills window pixels by adding three looked-up terms for each: the pixel's own colour, its near
 * pair and its far pair. crt_layout fixes the picture's place and the window rows per screen row.
 * CrtDrawer::draw_area then turns each source row into colour numbers, packs the neighbours into
 * table indices and has draw_line draw one window row per row class. The tables are shared and
 * built on first use, while each drawer keeps its own column starts and row buffers. draw_line
 * reads those buffers, so draw_area must fill them first.
 */
#include "host/picture/crt_look.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "pc/display_colours.h"

namespace linetrail::host {
namespace {

// The formula's weights, over 256: see crt_look.h.
constexpr std::uint64_t kRowWeight[kCrtRowClasses] = {256, 224, 112};  // centre, edge, gap
constexpr std::uint64_t kOwnChannel = 256;
constexpr std::uint64_t kOtherChannel = 176;
// One centre, two near and two far taps add up to 160 + 2 * 40 + 2 * 8 = 256, so a run of one
// colour keeps its level, rounding aside, before the row and mask weights dim it.
constexpr std::uint64_t kCentreTap = 160;
constexpr std::uint64_t kNearTap = 40;
constexpr std::uint64_t kFarTap = 8;

// The sixteen colours differ in the top two bits of their channels, which
// makes a 64-entry table from a pixel to its colour number.
constexpr int quantised(std::uint32_t pixel) {
    // Two bits a channel survive: 0xAA5500 gives 2, 1 and 0, hence 2 * 16 + 1 * 4 + 0 = 36. Bits
    // above red are masked off, so they cannot push the index past 63.
    return static_cast<int>((pixel >> 22 & 3) << 4 | (pixel >> 14 & 3) << 2 | (pixel >> 6 & 3));
}

struct ColourNumbers {
    std::uint8_t of[64]{};
    // Entries that no palette colour lands on stay 0, so a pixel outside the palette still gets a
    // valid colour number.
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
        // Tap, row and mask weights are each over 256, hence the shift by 24. White at full row
        // and mask weight gives 160 * 255 / 256 = 159 for the centre, 79 for the near pair and 15
        // for the far pair.
        packed |= static_cast<std::uint32_t>(tap * light * kRowWeight[row_class] * mask >> 24)
                  << (10 * which);
    }
    return packed;
}

// Window pixel i of a `size` long stretch shows source pixel
// floor(i * source_size / size); the first window pixel of source pixel
// `index` is therefore this.
int first_shown_at(int index, int source_size, int size) {
    // Rounds up: with 320 source pixels over 1000, pixel 1 starts at (1000 + 319) / 320 = 4, as 3
    // * 320 / 1000 is still 0. An index of source_size gives size, which ends the last pixel's
    // stretch.
    return static_cast<int>((static_cast<long long>(index) * size + source_size - 1) / source_size);
}

}  // namespace

// The gap is tested first. One row is centre alone, two are centre and gap, three are centre,
// centre, gap, and four are edge, centre, edge, gap.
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
    // With a fill 1080 high and 200 source rows, rows is 5, the height 1000 and the 4:3 width
    // 1333; what is left over is split between the sides.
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
            const auto largest = [](const auto& terms, int field) {
                std::uint32_t most = 0;
                for (std::uint32_t t : terms) most = std::max(most, t >> (10 * field) & 0x3FF);
                return most;
            };
            direct_[at] = true;
            for (int field = 0; field < 3; ++field) {
                // The three largest values bound every sum, even if no real pixel combines them,
                // so in a slot left direct no channel can carry into the next byte.
                if (largest(centre_[at], field) + largest(near_[at], field) + largest(far_[at], field) > 255)
                    direct_[at] = false;
            }
            const auto bytes = [](std::uint32_t t) {
                // Moves green from bit 10 to 8 and red from bit 20 to 16. A field above 255 would
                // lose its top bits, so draw_line reads these copies only where direct_ holds.
                return (t & 0xFFu) | (t >> 2 & 0xFF00u) | (t >> 4 & 0xFF0000u);
            };
            std::transform(centre_[at].begin(), centre_[at].end(), direct_centre_[at].begin(), bytes);
            std::transform(near_[at].begin(), near_[at].end(), direct_near_[at].begin(), bytes);
            std::transform(far_[at].begin(), far_[at].end(), direct_far_[at].begin(), bytes);
        }
    }
}

std::uint32_t CrtTables::pixel(CrtRow row, int column, const std::array<int, 5>& colours) const {
    return crt_saturate(centre(row, column, colours[2]) + adjacent(row, column, colours[1], colours[3]) +
                        outer(row, column, colours[0], colours[4]));
}

const CrtTables& crt_tables() {
    static const CrtTables tables;
    return tables;
}

void CrtDrawer::draw_line(CrtRow row, int first, int end, std::uint32_t* line,
                          std::uint32_t extra_bits) const {
    const CrtTables& tables = crt_tables();
    const int slot = CrtTables::slot(row, 0);
    int column = first_column_[first];
    // The column counts from the picture's left edge, not the area's, so a partly redrawn row
    // keeps the mask in step with the pixels around it.
    int mask = column % kCrtMaskColumns;
    // The three columns of the mask have their tables next to each other.
    if (tables.direct_[slot] && tables.direct_[slot + 1] && tables.direct_[slot + 2]) {
        const auto* const centre = &tables.direct_centre_[slot];
        const auto* const adjacent = &tables.direct_near_[slot];
        const auto* const outer = &tables.direct_far_[slot];
        for (int x = first; x < end; ++x) {
            const Neighbours n = neighbours_[x];
            // In a picture narrower than the screen, some source pixels have equal starts here and
            // draw nothing.
            for (const int stop = first_column_[x + 1]; column < stop; ++column) {
                line[column] =
                    (centre[mask][n.centre] + adjacent[mask][n.adjacent] + outer[mask][n.outer]) | extra_bits;
                if (++mask == kCrtMaskColumns) mask = 0;
            }
        }
        return;
    }
    const auto* const centre = &tables.centre_[slot];
    const auto* const adjacent = &tables.near_[slot];
    const auto* const outer = &tables.far_[slot];
    for (int x = first; x < end; ++x) {
        const Neighbours n = neighbours_[x];
        for (const int stop = first_column_[x + 1]; column < stop; ++column) {
            line[column] =
                crt_saturate(centre[mask][n.centre] + adjacent[mask][n.adjacent] + outer[mask][n.outer]) |
                extra_bits;
            if (++mask == kCrtMaskColumns) mask = 0;
        }
    }
}

PictureRect CrtDrawer::draw_area(const pc::Screen& screen, const PictureRect& area, const CrtLayout& layout,
                                 const WindowPixels& window) {
    const PictureRect& place = layout.place;
    if (screen.width <= 0 || screen.height <= 0 || place.width <= 0 || area.width <= 0 || area.height <= 0)
        return {};
    const int width = screen.width;
    // The column starts depend only on these two widths, so they are kept until either changes.
    if (columns_for_width_ != place.width || columns_for_source_ != width) {
        first_column_.resize(static_cast<std::size_t>(width) + 1);
        for (int x = 0; x <= width; ++x) first_column_[x] = first_shown_at(x, width, place.width);
        columns_for_width_ = place.width;
        columns_for_source_ = width;
    }
    // The glow carries a change two screen pixels either way.
    const int first = std::max(0, area.x - 2);
    // An area 8 wide at column 10 redraws columns 8 up to 20. Only columns are clamped, so the
    // area's rows must already lie within the screen.
    const int end = std::min(width, area.x + area.width + 2);
    // Colour numbers of screen columns [first - 2, end + 2) at [first, end + 4).
    colours_.resize(static_cast<std::size_t>(width) + 4);
    neighbours_.resize(static_cast<std::size_t>(width));
    // Shifted by two so that indices -2 to width + 1 stay inside the buffer.
    std::uint8_t* const colours = colours_.data() + 2;
    const int rows = layout.rows_per_row;
    const int first_column = first_column_[first];
    const std::size_t line_bytes = static_cast<std::size_t>(first_column_[end] - first_column) * 4;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::uint32_t* const source = screen.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = first - 2; x < end + 2; ++x)
            colours[x] = crt_colour_number(source[std::clamp(x, 0, width - 1)]);
        for (int x = first; x < end; ++x) {
            // Two colour numbers below 16 pack into one index of at most 255, left times 16 plus
            // right, as the tables were filled.
            neighbours_[x] = {colours[x],
                              static_cast<std::uint16_t>(colours[x - 1] * kCrtColours + colours[x + 1]),
                              static_cast<std::uint16_t>(colours[x - 2] * kCrtColours + colours[x + 2])};
        }
        // Rows of one class are the same: each class drawn once, then copied.
        std::uint32_t* drawn[kCrtRowClasses] = {};
        for (int row = 0; row < rows; ++row) {
            const CrtRow row_class = crt_row_class(row, rows);
            std::uint32_t* const line = window.pixels +
                                        static_cast<std::ptrdiff_t>(place.y + y * rows + row) * window.pitch +
                                        place.x;
            std::uint32_t*& same = drawn[static_cast<int>(row_class)];
            if (same != nullptr) {
                std::memcpy(line + first_column, same + first_column, line_bytes);
            } else {
                draw_line(row_class, first, end, line, window.extra_bits);
                same = line;
            }
        }
    }
    return {place.x + first_column, place.y + area.y * rows, first_column_[end] - first_column,
            area.height * rows};
}

}  // namespace linetrail::host
