// The keys a libretro front end reports, by its own key codes (RETROK_*),
// as the USB usages the shared physical-key table knows them by.
#pragma once

#include <cstdint>

#include "pc/keyboard_bios.h"

namespace linetrail::host {

// The usage of the key with that code, or 0 when the machine has no such key.
std::uint16_t usage_of_retro_key(unsigned retro_key);

// The Shift, Ctrl, Alt and lock states the front end reports with a key.
pc::ShiftState shift_state_of_retro_modifiers(std::uint16_t modifiers);

}  // namespace linetrail::host
