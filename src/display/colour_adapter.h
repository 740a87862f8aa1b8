// Making the colour adapter the active display before the animation starts.
#pragma once

#include "app/animation_state.h"
#include "display/display_services.h"

namespace linetrail {

// Sets the display-type bits of the equipment byte to "colour, 80 columns"
// and walks the screen through the width and mode changes that put the
// colour adapter in a 40-column text mode with a visible cursor, whatever
// adapter and mode the machine started in.
void select_colour_adapter(AnimationState& state, DisplayServices& services);

}  // namespace linetrail
