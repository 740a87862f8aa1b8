#include "display/colour_adapter.h"

namespace linetrail {
namespace {

// Bits 5-4 of the equipment byte name the display the BIOS starts with.
constexpr std::int16_t kKeepOtherBits = 0xCF;
constexpr std::int16_t kColour80Columns = 0x20;

}  // namespace

void select_colour_adapter(AnimationState& state, DisplayServices& services) {
    services.set_key_line(0);
    services.clear_screen();
    services.set_text_width(80);
    state.equipment_copy = services.read_equipment_byte();
    // Written even when the bits already say colour: the BIOS reads them at
    // every mode set from here on, so the next width change lands on the
    // colour adapter.
    services.write_equipment_byte(
        static_cast<std::int16_t>((state.equipment_copy & kKeepOtherBits) | kColour80Columns));
    services.set_text_width(40);
    services.set_screen_mode(1);
    services.set_screen_mode(0);
    services.set_cursor_shape({}, {}, 1, 6, 7);
}

}  // namespace linetrail
