// The equipment byte: the low byte of the BIOS equipment word. Its bits 5-4
// tell every BIOS mode set which display adapter to program.
#include "display/bios_calls.h"
#include "display/display_services.h"

namespace linetrail {

std::int16_t DisplayServices::read_equipment_byte() {
    return platform::bda_read8(bios::kEquipmentWord);
}

void DisplayServices::write_equipment_byte(std::int16_t value) {
    platform::bda_write8(bios::kEquipmentWord, static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace linetrail
