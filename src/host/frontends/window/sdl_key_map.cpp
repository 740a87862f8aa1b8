#include "host/frontends/window/sdl_key_map.h"

namespace linetrail::host {

// SDL's scan codes are the USB HID usages the shared key table is written in.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_ESCAPE == 0x29 && SDL_SCANCODE_F11 == usage::kF11 &&
              SDL_SCANCODE_PAUSE == usage::kPause && SDL_SCANCODE_RETURN2 == usage::kReturn2 &&
              SDL_SCANCODE_KP_ENTER == usage::kPadEnter && SDL_SCANCODE_KP_PERIOD == 0x63);

PhysicalKeyAction translate_window_key(SDL_Scancode scancode, std::uint16_t modifiers) {
    const pc::ShiftState state{
        .shift = (modifiers & KMOD_SHIFT) != 0,
        .ctrl = (modifiers & KMOD_CTRL) != 0,
        .alt = (modifiers & KMOD_ALT) != 0,
        .caps_lock = (modifiers & KMOD_CAPS) != 0,
        .num_lock = (modifiers & KMOD_NUM) != 0,
    };
    return translate_physical_key(static_cast<std::uint16_t>(scancode), state);
}

}  // namespace linetrail::host
