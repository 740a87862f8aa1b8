// The key test every step makes, and the shutdown the escape key starts.
#pragma once

#include <cstdint>

#include "app/animation_state.h"
#include "display/display_services.h"

namespace linetrail {

constexpr std::uint8_t ESCAPE_CODE = 27;

// Polls the keyboard once; the key read (if any) is kept in key_text.
// True exactly when that is the one-character text of the escape key.
bool escape_key_pressed(AnimationState& state, DisplayServices& services);

// Clears the screen, goes back to 80-column text and ends the program.
[[noreturn]] void shut_down(DisplayServices& services);

}  // namespace linetrail
