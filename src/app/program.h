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

// The same run for a host that drives it a step at a time and gets control
// back between steps; program_entry is made of the same pieces. A host calls
// program_start once, then program_steps for as many steps at a time as it
// likes; once a step's key test has read the escape key, program_shut_down
// ends the program.
void program_start();
// Up to `count` steps; true once one read the escape key (the last run).
bool program_steps(std::int16_t count);
[[noreturn]] void program_shut_down();

// The program's whole storage, which between two steps is all of its state:
// a host that saves a run copies it out and later puts it back.
struct ProgramStorage {
    AnimationState& state;
    RandomSource& random;
    DisplayServices& services;
};
ProgramStorage program_storage();

// Read-only views of the program's state, for tests and tools that look at
// a machine after it has been powered off.
const AnimationState& animation_state();
const RandomSource& random_source();
const DisplayServices& display_services();

}  // namespace linetrail
