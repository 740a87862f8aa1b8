// The program as a platform sees it: load it, then enter it.
#pragma once

#include "animation/random_source.h"
#include "app/animation_state.h"
#include "display/display_services.h"

namespace linetrail {

// Puts the program's static storage into its load-time state (all zero, the
// random source at its initial state), as loading a fresh image would. A
// platform calls it once before each program_entry().
void load_program();

// The entry point. Runs the whole sequence and never returns: the program
// leaves through INT 21h function 4Ch.
[[noreturn]] void program_entry();

// Read-only views of the program's state, for tests and tools that look at
// a machine after it has been powered off.
const AnimationState& animation_state();
const RandomSource& random_source();
const DisplayServices& display_services();

}  // namespace linetrail
