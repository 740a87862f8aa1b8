// What a key pressed in a Win32 window means: its scan code (set 1, as the
// PC's own keyboard sends it, with the extended-key flag) read through the
// physical-key table every front end shares.
#pragma once

#include <cstdint>

#include "host/keys/physical_keys.h"

namespace linetrail::host {

// The USB HID usage of the key a WM_KEYDOWN's lParam names (bits 16-23 the
// scan code, bit 24 the extended flag); 0 for a key the table has not.
std::uint16_t usage_of_windows_key(std::uint32_t l_param);

// The same, as the front end acts on it, in `state`.
PhysicalKeyAction translate_windows_key(std::uint32_t l_param, pc::ShiftState state);

}  // namespace linetrail::host
