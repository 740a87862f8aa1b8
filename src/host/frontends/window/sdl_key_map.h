// What a key pressed in the window means: a BIOS key word for the virtual
// PC's keyboard, the Ctrl-Break path, or one of the window's own keys.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>

#include "host/keys/physical_keys.h"

namespace linetrail::host {

// Physical keys are read as on a US PC keyboard, whatever layout the desktop
// uses, because the virtual PC's keyboard BIOS knows no other.
PhysicalKeyAction translate_window_key(SDL_Scancode scancode, std::uint16_t modifiers);

}  // namespace linetrail::host
