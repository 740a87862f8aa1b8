#include "display/bios_calls.h"
#include "display/display_services.h"

namespace linetrail {
namespace {

// The text mode a program started in a graphics mode goes back to.
std::uint8_t text_mode_for(std::uint8_t mode) {
    if (mode == 4 || mode == 5) return 0;
    if (mode == 6) return 2;
    return mode;
}

}  // namespace

void DisplayServices::start_up() {
    const platform::Registers found = bios::video_call(bios::kGetMode);
    const std::uint8_t mode = bios::low_byte(found.ax);
    start_mode_ = text_mode_for(mode);
    bios_mode_ = mode;
    if (start_mode_ != mode) bios_set_mode(start_mode_);
    text_width_ = (start_mode_ == 0 || start_mode_ == 1) ? 40 : 80;
    start_equipment_word_ = platform::bda_read16(bios::kEquipmentWord);
    set_cursor_shape({}, {}, 0, cursor_start_, cursor_stop_);
    // Ctrl-Break must not stop the program: our handler only notes it.
    break_pending = 0;
    saved_break_vector_ = platform::get_vector(bios::kBreakVector);
    platform::set_vector(bios::kBreakVector, platform::break_handler_address());
    clear_screen();
}

}  // namespace linetrail
