// Straight lines on the CGA graphics screen. The path depends on which
// endpoint comes first, so drawing a line again with the same endpoints in
// the same order covers exactly the same pixels: that is how the animation
// erases.
//
// Nearly all of the program's time is spent here, so the loops carry the
// pixel's byte offset and bit mask from one pixel to the next instead of
// working them out from x and y every time.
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

// Where row y starts: even rows in the first bank, odd rows 8 KiB further
// on, 80 bytes a row in both graphics modes.
std::uint16_t row_start(std::int16_t y) {
    return static_cast<std::uint16_t>((y >> 1) * kBytesPerRow + (y & 1) * kOddRowBank);
}

// Moving one row up or down alternates between the banks, so the offset
// moves by two amounts in turn that add up to one row of a bank. Only the
// next amount and that sum are kept.
struct RowSteps {
    std::uint16_t next;
    std::uint16_t pair;
};

RowSteps row_steps(std::int16_t y, std::int16_t y_step) {
    const std::uint16_t pair = static_cast<std::uint16_t>(y_step * kBytesPerRow);
    // From an even row: down into the odd bank on the same line of the bank,
    // or up into the odd bank a line of the bank higher.
    const std::uint16_t from_even = y_step < 0 ? kOddRowBank - kBytesPerRow : kOddRowBank;
    return {static_cast<std::uint16_t>((y & 1) != 0 ? pair - from_even : from_even), pair};
}

// The pixel's bits within its byte, the leftmost pixel in the highest bits.
// `ink` is the colour in every pixel of a byte, so that a pixel takes it
// through its mask. The pixel is replaced, not combined, so colour 0 erases.
//
// Four 2-bit pixels a byte in the 320x200 modes.
struct FourColourPixels {
    static constexpr std::int16_t kBits = 2;
    static constexpr std::uint8_t kLeftmost = 0xC0;
    static constexpr std::uint8_t kRightmost = 0x03;
    static std::uint16_t column(std::int16_t x) { return static_cast<std::uint16_t>(x >> 2); }
    static std::uint8_t mask(std::int16_t x) { return static_cast<std::uint8_t>(kLeftmost >> ((x & 3) * 2)); }
    static std::uint8_t ink(std::uint8_t colour) { return static_cast<std::uint8_t>(colour * 0x55); }
};

// Eight 1-bit pixels a byte in the 640x200 mode.
struct TwoColourPixels {
    static constexpr std::int16_t kBits = 1;
    static constexpr std::uint8_t kLeftmost = 0x80;
    static constexpr std::uint8_t kRightmost = 0x01;
    static std::uint16_t column(std::int16_t x) { return static_cast<std::uint16_t>(x >> 3); }
    static std::uint8_t mask(std::int16_t x) { return static_cast<std::uint8_t>(kLeftmost >> (x & 7)); }
    static std::uint8_t ink(std::uint8_t colour) { return static_cast<std::uint8_t>((colour & 1) * 0xFF); }
};

// One read and one write of video memory a pixel.
void plot(std::uint16_t offset, std::uint8_t mask, std::uint8_t ink) {
    const std::uint8_t old = platform::video_read(offset);
    platform::video_write(offset, static_cast<std::uint8_t>(old ^ ((old ^ ink) & mask)));
}

// One pixel to the right or left: the mask moves within the byte, and the
// offset moves only when the mask leaves it.
template <typename Pixels>
void step_right(std::uint16_t& offset, std::uint8_t& mask) {
    mask = static_cast<std::uint8_t>(mask >> Pixels::kBits);
    if (mask == 0) {
        mask = Pixels::kLeftmost;
        ++offset;
    }
}

template <typename Pixels>
void step_left(std::uint16_t& offset, std::uint8_t& mask) {
    mask = static_cast<std::uint8_t>(mask << Pixels::kBits);
    if (mask == 0) {
        mask = Pixels::kRightmost;
        --offset;
    }
}

void step_row(std::uint16_t& offset, RowSteps& rows) {
    offset = static_cast<std::uint16_t>(offset + rows.next);
    rows.next = static_cast<std::uint16_t>(rows.pair - rows.next);
}

// The path from the first pixel: the axis with the larger distance leads and
// moves every pixel; the other moves when the error, starting at half the
// leading distance, reaches it. x leads only when it moves, so its direction
// is fixed for the whole loop and each direction has a loop of its own.
template <typename Pixels, bool kRightwards>
void x_leads(std::uint16_t offset, std::uint8_t mask, RowSteps rows, std::int16_t major, std::int16_t minor,
             std::uint8_t ink) {
    std::int16_t error = static_cast<std::int16_t>(major / 2);
    plot(offset, mask, ink);
    for (std::int16_t i = major; i != 0; --i) {
        error = static_cast<std::int16_t>(error + minor);
        if (error >= major) {
            error = static_cast<std::int16_t>(error - major);
            step_row(offset, rows);
        }
        if (kRightwards) {
            step_right<Pixels>(offset, mask);
        } else {
            step_left<Pixels>(offset, mask);
        }
        plot(offset, mask, ink);
    }
}

// x moves at most every other pixel here, and not at all on a vertical line
// (the error never reaches the major distance when the minor one is 0).
template <typename Pixels>
void y_leads(std::uint16_t offset, std::uint8_t mask, RowSteps rows, std::int16_t x_step, std::int16_t major,
             std::int16_t minor, std::uint8_t ink) {
    std::int16_t error = static_cast<std::int16_t>(major / 2);
    plot(offset, mask, ink);
    for (std::int16_t i = major; i != 0; --i) {
        error = static_cast<std::int16_t>(error + minor);
        if (error >= major) {
            error = static_cast<std::int16_t>(error - major);
            if (x_step > 0) {
                step_right<Pixels>(offset, mask);
            } else {
                step_left<Pixels>(offset, mask);
            }
        }
        step_row(offset, rows);
        plot(offset, mask, ink);
    }
}

template <typename Pixels>
void trace_path(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour) {
    const std::int16_t dx = static_cast<std::int16_t>(x2 - x1);
    const std::int16_t dy = static_cast<std::int16_t>(y2 - y1);
    const std::int16_t adx = magnitude(dx);
    const std::int16_t ady = magnitude(dy);
    const std::uint16_t offset = static_cast<std::uint16_t>(row_start(y1) + Pixels::column(x1));
    const std::uint8_t mask = Pixels::mask(x1);
    const RowSteps rows = row_steps(y1, sign_of(dy));
    const std::uint8_t ink = Pixels::ink(colour);
    // y leads on a tie.
    if (adx <= ady) {
        y_leads<Pixels>(offset, mask, rows, sign_of(dx), ady, adx, ink);
    } else if (dx > 0) {
        x_leads<Pixels, true>(offset, mask, rows, adx, ady, ink);
    } else {
        x_leads<Pixels, false>(offset, mask, rows, adx, ady, ink);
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
