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
// Four 2-bit pixels a byte in the 320x200 modes. The program draws only
// here, so only here is it worth the longer code that goes along a line a
// whole byte at a time.
struct FourColourPixels {
    static constexpr std::int16_t kBits = 2;
    static constexpr std::uint8_t kLeftmost = 0xC0;
    static constexpr std::uint8_t kRightmost = 0x03;
    static constexpr bool kWholeBytes = true;
    static std::uint16_t column(std::int16_t x) { return static_cast<std::uint16_t>(x >> 2); }
    static std::uint8_t mask(std::int16_t x) { return static_cast<std::uint8_t>(kLeftmost >> ((x & 3) * 2)); }
    static std::uint8_t ink(std::uint8_t colour) { return static_cast<std::uint8_t>(colour * 0x55); }
};

// Eight 1-bit pixels a byte in the 640x200 mode.
struct TwoColourPixels {
    static constexpr std::int16_t kBits = 1;
    static constexpr std::uint8_t kLeftmost = 0x80;
    static constexpr std::uint8_t kRightmost = 0x01;
    static constexpr bool kWholeBytes = false;
    static std::uint16_t column(std::int16_t x) { return static_cast<std::uint16_t>(x >> 3); }
    static std::uint8_t mask(std::int16_t x) { return static_cast<std::uint8_t>(kLeftmost >> (x & 7)); }
    static std::uint8_t ink(std::uint8_t colour) { return static_cast<std::uint8_t>((colour & 1) * 0xFF); }
};

// One read and one write of video memory a pixel.
void plot(std::uint16_t offset, std::uint8_t mask, std::uint8_t ink) {
    const std::uint8_t old = platform::video_read(offset);
    platform::video_write(offset, static_cast<std::uint8_t>(old ^ ((old ^ ink) & mask)));
}

// Where the line has got to, and its error. The axis with the larger
// distance leads and moves every pixel; the other moves when the error,
// starting at half the leading distance, reaches it.
//
// The minor axis moving is marked unlikely: it is at most every other pixel,
// and without the mark clang turns these branches into selects, which make
// one long chain of dependent instructions through the error (compiled to
// WebAssembly and run by V8, the loops ran at about 0.7 of the speed).
template <typename Pixels>
struct Path {
    std::uint16_t offset;
    std::uint8_t mask;
    RowSteps rows;
    std::int16_t error;
    std::int16_t major;
    std::int16_t minor;
    std::uint8_t ink;

    void plot_here() const { plot(offset, mask, ink); }

    // One pixel to the right or left: the mask moves within the byte, and
    // the offset moves only when the mask leaves it.
    void step_x(std::int16_t x_step) {
        if (x_step > 0) {
            mask = static_cast<std::uint8_t>(mask >> Pixels::kBits);
            if (mask == 0) [[unlikely]] {
                mask = Pixels::kLeftmost;
                ++offset;
            }
        } else {
            mask = static_cast<std::uint8_t>(mask << Pixels::kBits);
            if (mask == 0) [[unlikely]] {
                mask = Pixels::kRightmost;
                --offset;
            }
        }
    }

    void step_y() {
        offset = static_cast<std::uint16_t>(offset + rows.next);
        rows.next = static_cast<std::uint16_t>(rows.pair - rows.next);
    }

    bool error_reaches_major() {
        error = static_cast<std::int16_t>(error + minor);
        return error >= major;
    }
    void take_major_from_error() { error = static_cast<std::int16_t>(error - major); }

    // The next pixel of an x-leading line, in the byte at `offset` (or the
    // next row's) under `pixel_mask`.
    void x_pixel_under(std::uint8_t pixel_mask) {
        if (error_reaches_major()) [[unlikely]] {
            take_major_from_error();
            step_y();
        }
        plot(offset, pixel_mask, ink);
    }

    void x_pixel(std::int16_t x_step) {
        step_x(x_step);
        x_pixel_under(mask);
    }

    void y_pixel(std::int16_t x_step) {
        if (error_reaches_major()) [[unlikely]] {
            take_major_from_error();
            step_x(x_step);
        }
        step_y();
        plot_here();
    }
};

// The pixels of a whole byte of an x-leading line, the K-th onwards, each
// with its mask known at compile time: only the offset and the error move.
template <typename Pixels, std::int16_t kXStep, std::int16_t K>
void plot_byte(Path<Pixels>& path) {
    constexpr std::int16_t kShift = kXStep > 0 ? 8 - (K + 1) * Pixels::kBits : K * Pixels::kBits;
    path.x_pixel_under(static_cast<std::uint8_t>(Pixels::kRightmost << kShift));
    if constexpr (K + 1 < 8 / Pixels::kBits) plot_byte<Pixels, kXStep, K + 1>(path);
}

// Whole bytes of an x-leading line, while they last; the mask is left on
// the last pixel drawn.
template <typename Pixels, std::int16_t kXStep>
void x_whole_bytes(Path<Pixels>& path, std::int16_t& left) {
    constexpr std::int16_t kPerByte = 8 / Pixels::kBits;
    for (; left >= kPerByte; left = static_cast<std::int16_t>(left - kPerByte)) {
        path.offset = static_cast<std::uint16_t>(path.offset + kXStep);
        plot_byte<Pixels, kXStep, 0>(path);
    }
    path.mask = kXStep > 0 ? Pixels::kRightmost : Pixels::kLeftmost;
}

// The pixels go one at a time to the end of the first byte, then a byte at a
// time, then one at a time to the end of the line.
template <typename Pixels>
void x_leads(Path<Pixels>& path, std::int16_t x_step) {
    path.plot_here();
    std::int16_t left = path.major;
    if constexpr (Pixels::kWholeBytes) {
        const std::uint8_t last_in_byte = x_step > 0 ? Pixels::kRightmost : Pixels::kLeftmost;
        for (; left != 0 && path.mask != last_in_byte; --left) path.x_pixel(x_step);
        // x leads only when it moves, so its direction is fixed for the
        // whole line; each direction has a loop of its own.
        if (x_step > 0) {
            x_whole_bytes<Pixels, 1>(path, left);
        } else {
            x_whole_bytes<Pixels, -1>(path, left);
        }
    }
    for (; left != 0; --left) path.x_pixel(x_step);
}

// x moves at most every other pixel here, and not at all on a vertical line
// (the error never reaches the major distance when the minor one is 0).
template <typename Pixels>
void y_leads(Path<Pixels>& path, std::int16_t x_step) {
    path.plot_here();
    for (std::int16_t left = path.major; left != 0; --left) path.y_pixel(x_step);
}

template <typename Pixels>
void trace_path(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour) {
    const std::int16_t dx = static_cast<std::int16_t>(x2 - x1);
    const std::int16_t dy = static_cast<std::int16_t>(y2 - y1);
    const std::int16_t adx = magnitude(dx);
    const std::int16_t ady = magnitude(dy);
    // y leads on a tie.
    const std::int16_t major = adx <= ady ? ady : adx;
    Path<Pixels> path{static_cast<std::uint16_t>(row_start(y1) + Pixels::column(x1)),
                      Pixels::mask(x1),
                      row_steps(y1, sign_of(dy)),
                      static_cast<std::int16_t>(major / 2),
                      major,
                      adx <= ady ? adx : ady,
                      Pixels::ink(colour)};
    const std::int16_t x_step = sign_of(dx);
    if (adx <= ady) {
        y_leads(path, x_step);
    } else {
        x_leads(path, x_step);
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
