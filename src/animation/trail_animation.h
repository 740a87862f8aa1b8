// The line-trail animation: two bouncing endpoints, a trail of 150 lines.
#pragma once

#include <cstdint>

#include "animation/random_source.h"
#include "app/animation_state.h"
#include "display/display_services.h"

namespace linetrail {

constexpr std::int16_t PHASE_MAX_STEPS = 250;
constexpr std::int16_t kXBound = 319;
constexpr std::int16_t kYBound = 199;
constexpr std::int16_t kEraseColour = 0;

// Sets the start values and runs phase after phase until the key test of a
// step reads the escape key; then shuts down. Never returns.
[[noreturn]] void run_animation(AnimationState& state, RandomSource& random, DisplayServices& services);

// The same animation a step at a time, for a host that drives the run and
// gets control back between steps; run_animation is made of these two.
// The start values: both endpoints and velocities, the first colour, an
// empty ring.
void start_animation(AnimationState& state, RandomSource& random);
// The next step, starting a phase first when the last one has run out (the
// new velocities and colour, then the phase's length), so every state
// between two steps is one run_animation passes through. True when the
// step's key test read the escape key: shut_down is then due.
bool next_animation_step(AnimationState& state, RandomSource& random, DisplayServices& services);
// Up to `count` of them in one call, for a host that runs many between two
// looks at the run; true once one read the escape key (the last one run).
bool next_animation_steps(AnimationState& state, RandomSource& random, DisplayServices& services,
                          std::int16_t count);

// One step: draw, erase the oldest line once the ring is full, record, move.
// Ends with the key test; true when it read the escape key.
bool animation_step(AnimationState& state, DisplayServices& services);

// Moves coordinate c by v; past 0 or the bound, v turns round and c goes
// back to where it was.
void move_coordinate(std::int16_t& c, std::int16_t& v, std::int16_t bound);

}  // namespace linetrail
