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

// One step: draw, erase the oldest line once the ring is full, record, move.
// Ends with the key test; true when it read the escape key.
bool animation_step(AnimationState& state, DisplayServices& services);

// Moves coordinate c by v; past 0 or the bound, v turns round and c goes
// back to where it was.
void move_coordinate(std::int16_t& c, std::int16_t& v, std::int16_t bound);

}  // namespace linetrail
