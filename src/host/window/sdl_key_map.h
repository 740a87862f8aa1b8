// What a key pressed in the window means: a BIOS key word for the virtual
// PC's keyboard, the Ctrl-Break path, or one of the window's own keys.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>

namespace linetrail::host {

struct WindowKeyAction {
    enum class Kind {
        none,               // no key word for this (a lone Shift, Ctrl-Up, ...)
        key,                // type `word`
        ctrl_break,         // Ctrl with Pause/Break (or Scroll Lock, its old place)
        toggle_fullscreen,  // F11 or Alt+Enter: the window's, never the program's
        screenshot,         // F12: the window's too
    };
    Kind kind = Kind::none;
    std::uint16_t word = 0;
    bool operator==(const WindowKeyAction&) const = default;
};

// Physical keys are read as on a US PC keyboard, whatever layout the desktop
// uses, because the virtual PC's keyboard BIOS knows no other.
WindowKeyAction translate_window_key(SDL_Scancode scancode, std::uint16_t modifiers);

}  // namespace linetrail::host
