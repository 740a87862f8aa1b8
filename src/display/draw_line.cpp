// Straight lines on the CGA graphics screen. The path depends on which
// endpoint comes first, so drawing a line again with the same endpoints in
// the same order covers exactly the same pixels: that is how the animation
// erases.
#include "display/bios_calls.h"
#include "display/display_services.h"

namespace linetrail {
namespace {

constexpr std::int16_t kMaxX = 319;
constexpr std::int16_t kMaxY = 199;
constexpr std::uint16_t kBytesPerRow = 80;
constexpr std::uint16_t kOddRowBank = 0x2000;

std::int16_t clamp(std::int16_t value, std::int16_t high) {
    if (value < 0) return 0;
    return value > high ? high : value;
}

std::int16_t sign_of(std::int16_t value) {
    return static_cast<std::int16_t>(value > 0 ? 1 : (value < 0 ? -1 : 0));
}
std::int16_t magnitude(std::int16_t value) {
    return static_cast<std::int16_t>(value < 0 ? -value : value);
}

// Where each row starts: even rows in the first bank, odd rows 8 KiB further
// on, 80 bytes a row in both graphics modes.
struct RowStarts {
    std::uint16_t offset[kMaxY + 1];
};

constexpr RowStarts make_row_starts() {
    RowStarts rows{};
    for (std::int16_t y = 0; y <= kMaxY; ++y) {
        rows.offset[y] = static_cast<std::uint16_t>((y >> 1) * kBytesPerRow + (y & 1) * kOddRowBank);
    }
    return rows;
}

constexpr RowStarts kRowStarts = make_row_starts();

// Four 2-bit pixels a byte, the leftmost in bits 7-6. The pixel is replaced,
// not combined, so colour 0 erases.
struct FourColourPixels {
    static void plot(std::uint16_t row, std::int16_t x, std::uint8_t colour) {
        const std::uint16_t offset = static_cast<std::uint16_t>(row + (x >> 2));
        const unsigned shift = static_cast<unsigned>(3 - (x & 3)) * 2;
        const std::uint8_t old = platform::video_read(offset);
        platform::video_write(offset, static_cast<std::uint8_t>((old & ~(3u << shift)) | (colour << shift)));
    }
};

// Eight 1-bit pixels a byte in the 640x200 mode.
struct TwoColourPixels {
    static void plot(std::uint16_t row, std::int16_t x, std::uint8_t colour) {
        const std::uint16_t offset = static_cast<std::uint16_t>(row + (x >> 3));
        const unsigned shift = static_cast<unsigned>(7 - (x & 7));
        const std::uint8_t old = platform::video_read(offset);
        platform::video_write(offset,
                              static_cast<std::uint8_t>((old & ~(1u << shift)) | ((colour & 1u) << shift)));
    }
};

// The path from (x, y): the axis with the larger distance leads and moves
// every pixel; the other moves when the error, starting at half the leading
// distance, reaches it. One loop for each leading axis keeps the positions
// in registers.
template <typename Pixels>
void x_leads(std::int16_t x, std::int16_t y, std::int16_t x_step, std::int16_t y_step, std::int16_t major,
             std::int16_t minor, std::uint8_t colour) {
    // The row is looked up only when y moves, and only for a pixel that is
    // drawn: after the last one y may already stand off the screen.
    std::uint16_t row = kRowStarts.offset[y];
    std::int16_t error = static_cast<std::int16_t>(major / 2);
    Pixels::plot(row, x, colour);
    for (std::int16_t i = 1; i <= major; ++i) {
        error = static_cast<std::int16_t>(error + minor);
        if (error >= major) {
            error = static_cast<std::int16_t>(error - major);
            y = static_cast<std::int16_t>(y + y_step);
            row = kRowStarts.offset[y];
        }
        x = static_cast<std::int16_t>(x + x_step);
        Pixels::plot(row, x, colour);
    }
}

template <typename Pixels>
void y_leads(std::int16_t x, std::int16_t y, std::int16_t x_step, std::int16_t y_step, std::int16_t major,
             std::int16_t minor, std::uint8_t colour) {
    std::int16_t error = static_cast<std::int16_t>(major / 2);
    for (std::int16_t i = 0; i <= major; ++i) {
        Pixels::plot(kRowStarts.offset[y], x, colour);
        error = static_cast<std::int16_t>(error + minor);
        if (error >= major) {
            error = static_cast<std::int16_t>(error - major);
            x = static_cast<std::int16_t>(x + x_step);
        }
        y = static_cast<std::int16_t>(y + y_step);
    }
}

template <typename Pixels>
void trace_path(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour) {
    const std::int16_t dx = static_cast<std::int16_t>(x2 - x1);
    const std::int16_t dy = static_cast<std::int16_t>(y2 - y1);
    const std::int16_t adx = magnitude(dx);
    const std::int16_t ady = magnitude(dy);
    // y leads on a tie.
    if (adx > ady) {
        x_leads<Pixels>(x1, y1, sign_of(dx), sign_of(dy), adx, ady, colour);
    } else {
        y_leads<Pixels>(x1, y1, sign_of(dx), sign_of(dy), ady, adx, colour);
    }
}

}  // namespace

void DisplayServices::draw_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                                std::int16_t colour) {
    // Only the low byte counts, and a value above 3 keeps the colour of the
    // previous line.
    const std::int16_t low = static_cast<std::int16_t>(colour & 0xFF);
    if (low <= 3) drawing_colour_ = low;
    x1 = clamp(x1, kMaxX);
    y1 = clamp(y1, kMaxY);
    x2 = clamp(x2, kMaxX);
    y2 = clamp(y2, kMaxY);
    const std::uint8_t c = static_cast<std::uint8_t>(drawing_colour_);
    if (bios_mode_ == 4 || bios_mode_ == 5) {
        trace_path<FourColourPixels>(x1, y1, x2, y2, c);
    } else if (bios_mode_ == 6) {
        trace_path<TwoColourPixels>(x1, y1, x2, y2, c);
    }
}

}  // namespace linetrail
