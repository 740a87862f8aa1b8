// The crt look: the picture as a colour monitor of the time showed it, with
// dark scanlines between the rows, a 3-column aperture mask and a little
// horizontal glow. The screen shows only the adapter's sixteen colours, so
// every output pixel is a function of a few colour numbers and its place,
// and all of it comes from tables made once: no per-pixel arithmetic beyond
// two additions, and every pixel exactly predictable.
//
// The formula the tables hold, per channel (P the channel, 0..255, of the
// colours of the source pixel c and its neighbours in the row, the edge
// pixel standing in for those beyond the edge; R the row class's weight,
// M the mask's weight for the column and channel):
//
//   F = R * M
//   out = min(255, floor(160 * P(c) * F / 2^24)
//                + floor(40 * (P(c-1) + P(c+1)) * F / 2^24)
//                + floor(8 * (P(c-2) + P(c+2)) * F / 2^24))
//
// R is 256 for a row's centre, 224 for its edge and 112 for the scanline
// gap; M is 256 for the column's own channel (red, green, blue, in turn
// from the picture's left) and 176 for the other two.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/picture/window_layout.h"
#include "host/picture/window_pixels.h"
#include "pc/screen.h"

namespace linetrail::host {

enum class CrtRow { centre, edge, gap };
constexpr int kCrtRowClasses = 3;
constexpr int kCrtMaskColumns = 3;
constexpr int kCrtColours = 16;

// The class of window row `row` (0 at the top) of the `rows` each screen row
// takes: the last is the gap once there are two; the first and the one
// above the gap are edges once there are four.
CrtRow crt_row_class(int row, int rows);

// Where the picture goes: each screen row the same whole number of window
// rows (the most that keep the 4:3 picture inside the window), the width
// the 4:3 shape gives that height, centred. Empty when the window is lower
// than the screen.
struct CrtLayout {
    PictureRect place;
    int rows_per_row = 0;
};
std::optional<CrtLayout> crt_layout(WindowSize window, int source_width, int source_height);

// The colour number of a pixel the adapter shows (one of pc::kCgaColours).
std::uint8_t crt_colour_number(std::uint32_t pixel);

// The tables: for each row class and mask column, the three terms of the
// formula with each channel in 10 bits (blue at bit 0, green at 10, red at
// 20), so that the three terms add without carrying into each other.
class CrtTables {
  public:
    CrtTables();

    std::uint32_t centre(CrtRow row, int column, int colour) const {
        return centre_[slot(row, column)][colour];
    }
    std::uint32_t adjacent(CrtRow row, int column, int left, int right) const {
        return near_[slot(row, column)][left * kCrtColours + right];
    }
    std::uint32_t outer(CrtRow row, int column, int left, int right) const {
        return far_[slot(row, column)][left * kCrtColours + right];
    }
    // The window pixel 0xRRGGBB for these colour numbers (c-2 .. c+2).
    std::uint32_t pixel(CrtRow row, int column, const std::array<int, 5>& colours) const;

    static int slot(CrtRow row, int column) { return static_cast<int>(row) * kCrtMaskColumns + column; }

  private:
    friend class CrtDrawer;
    // Whether no sum of a slot's terms reaches 256 in any channel (with the
    // weights above, none does: the brightest, white on the centre row's
    // own channel, is 253): its terms are then also kept with each channel
    // in its byte of 0xRRGGBB, and add up to the pixel itself.
    std::array<bool, kCrtRowClasses * kCrtMaskColumns> direct_{};
    std::array<std::array<std::uint32_t, kCrtColours>, kCrtRowClasses * kCrtMaskColumns> direct_centre_{};
    std::array<std::array<std::uint32_t, kCrtColours * kCrtColours>, kCrtRowClasses * kCrtMaskColumns>
        direct_near_{};
    std::array<std::array<std::uint32_t, kCrtColours * kCrtColours>, kCrtRowClasses * kCrtMaskColumns>
        direct_far_{};
    std::array<std::array<std::uint32_t, kCrtColours>, kCrtRowClasses * kCrtMaskColumns> centre_{};
    std::array<std::array<std::uint32_t, kCrtColours * kCrtColours>, kCrtRowClasses * kCrtMaskColumns>
        near_{};
    std::array<std::array<std::uint32_t, kCrtColours * kCrtColours>, kCrtRowClasses * kCrtMaskColumns> far_{};
};

// The three terms' sum, each channel saturated at 255, as 0xRRGGBB.
inline std::uint32_t crt_saturate(std::uint32_t sum) {
    constexpr std::uint32_t kLowBits = 1u | 1u << 10 | 1u << 20;
    std::uint32_t over = (sum >> 8) & (3u * kLowBits);
    over = (over | over >> 1) & kLowBits;
    sum = (sum | over * 0xFFu) & (0xFFu * kLowBits);
    return (sum & 0xFFu) | ((sum >> 2) & 0xFF00u) | ((sum >> 4) & 0xFF0000u);
}

// Draws `screen` in the crt look into `window`, laid out by `layout`.
class CrtDrawer {
  public:
    // Only the window pixels that source rectangle `area` (in the screen's
    // own pixels) and its glow reach: two screen pixels more either side.
    // Returns the window rectangle drawn, empty when none.
    PictureRect draw_area(const pc::Screen& screen, const PictureRect& area, const CrtLayout& layout,
                          const WindowPixels& window);

  private:
    // One screen pixel's colours as the tables are indexed by them.
    struct Neighbours {
        std::uint16_t centre;
        std::uint16_t adjacent;  // c-1 and c+1
        std::uint16_t outer;     // c-2 and c+2
    };
    // One window row of the picture's pixels [first, end) in row class `row`.
    void draw_line(CrtRow row, int first, int end, std::uint32_t* line, std::uint32_t extra_bits) const;

    std::vector<int> first_column_;  // for each screen column and one past the last
    int columns_for_width_ = -1;
    int columns_for_source_ = -1;
    std::vector<std::uint8_t> colours_;  // the row's colour numbers being drawn
    std::vector<Neighbours> neighbours_;
};

// The tables, made once.
const CrtTables& crt_tables();

}  // namespace linetrail::host
