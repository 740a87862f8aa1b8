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

// Even rows in the first bank, odd rows 8 KiB further on.
std::uint16_t row_start(std::int16_t y) {
    return static_cast<std::uint16_t>((y >> 1) * kBytesPerRow + (y & 1) * kOddRowBank);
}

// Four 2-bit pixels a byte, the leftmost in bits 7-6. The pixel is replaced,
// not combined, so colour 0 erases.
struct PlotFourColour {
    void operator()(std::int16_t x, std::int16_t y, std::uint8_t colour) const {
        const std::uint16_t offset = static_cast<std::uint16_t>(row_start(y) + (x >> 2));
        const unsigned shift = static_cast<unsigned>(3 - (x & 3)) * 2;
        const std::uint8_t old = platform::video_read(offset);
        platform::video_write(offset, static_cast<std::uint8_t>((old & ~(3u << shift)) | (colour << shift)));
    }
};

// Eight 1-bit pixels a byte in the 640x200 mode.
struct PlotTwoColour {
    void operator()(std::int16_t x, std::int16_t y, std::uint8_t colour) const {
        const std::uint16_t offset = static_cast<std::uint16_t>(row_start(y) + (x >> 3));
        const unsigned shift = static_cast<unsigned>(7 - (x & 7));
        const std::uint8_t old = platform::video_read(offset);
        platform::video_write(offset,
                              static_cast<std::uint8_t>((old & ~(1u << shift)) | ((colour & 1u) << shift)));
    }
};

template <typename Plot>
void trace_path(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
                Plot plot) {
    std::int16_t x = x1;
    std::int16_t y = y1;
    const std::int16_t dx = static_cast<std::int16_t>(x2 - x1);
    const std::int16_t dy = static_cast<std::int16_t>(y2 - y1);
    // The axis with the larger distance leads; y leads on a tie.
    const bool x_leads = magnitude(dx) > magnitude(dy);
    std::int16_t& major_position = x_leads ? x : y;
    std::int16_t& minor_position = x_leads ? y : x;
    const std::int16_t major = x_leads ? magnitude(dx) : magnitude(dy);
    const std::int16_t minor = x_leads ? magnitude(dy) : magnitude(dx);
    const std::int16_t major_step = x_leads ? sign_of(dx) : sign_of(dy);
    const std::int16_t minor_step = x_leads ? sign_of(dy) : sign_of(dx);
    std::int16_t error = static_cast<std::int16_t>(major / 2);
    for (std::int16_t i = 0; i <= major; ++i) {
        plot(x, y, colour);
        error = static_cast<std::int16_t>(error + minor);
        if (error >= major) {
            error = static_cast<std::int16_t>(error - major);
            minor_position = static_cast<std::int16_t>(minor_position + minor_step);
        }
        major_position = static_cast<std::int16_t>(major_position + major_step);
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
        trace_path(x1, y1, x2, y2, c, PlotFourColour{});
    } else if (bios_mode_ == 6) {
        trace_path(x1, y1, x2, y2, c, PlotTwoColour{});
    }
}

}  // namespace linetrail
