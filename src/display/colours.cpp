#include "display/bios_calls.h"
#include "display/display_services.h"

namespace linetrail {
namespace {

constexpr std::uint8_t kBackgroundId = 0;
constexpr std::uint8_t kPaletteId = 1;

}  // namespace

void DisplayServices::set_colours(Arg background, Arg palette) {
    background_ = background.or_else(background_);
    palette_ = palette.or_else(palette_);
    // Text modes keep the values for later; only graphics modes program the
    // colour-select register, one call per argument, in argument order.
    if (!bios::is_graphics_mode(bios_mode_)) return;
    if (background.given) {
        bios::video_call(bios::kSetColours, 0,
                         bios::make_word(kBackgroundId, static_cast<std::uint8_t>(background_ & 0xFF)));
    }
    if (palette.given) {
        bios::video_call(bios::kSetColours, 0,
                         bios::make_word(kPaletteId, static_cast<std::uint8_t>(palette_ & 0xFF)));
    }
}

}  // namespace linetrail
