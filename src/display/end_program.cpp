// The way back to DOS: the machine is left as the program found it.
#include "display/bios_calls.h"
#include "display/display_services.h"

namespace linetrail {
namespace {

constexpr std::uint16_t kColourCursor = 0x0607;      // scan lines 6 to 7
constexpr std::uint16_t kMonochromeCursor = 0x0B0C;  // scan lines 11 to 12

}  // namespace

void DisplayServices::end_program() {
    new_line();
    const std::uint16_t replaced = platform::bda_read16(bios::kEquipmentWord);
    platform::bda_write16(bios::kEquipmentWord, start_equipment_word_);
    // The word names the adapter the next mode set programs, so a changed
    // word means the start mode must be set again on that adapter.
    if (replaced != start_equipment_word_ || bios_mode_ != start_mode_) bios_set_mode(start_mode_);
    bios::video_call(bios::kSetCursorShape, 0, 0, start_mode_ == 7 ? kMonochromeCursor : kColourCursor);
    platform::set_vector(bios::kBreakVector, saved_break_vector_);
    platform::exit_to_dos(0);
}

}  // namespace linetrail
