#include "animation/trail_animation.h"

#include "animation/key_test.h"

namespace linetrail {
namespace {

// Draws 1 to 11 and shifts it to -5 to 5; 0 is possible, so an endpoint can stand still along an
// axis.
std::int16_t velocity(RandomSource& random) {
    return static_cast<std::int16_t>(random_integer(random, 11) - 6);
}

void draw_new_velocities(AnimationState& s, RandomSource& random) {
    s.dx1 = velocity(random);
    s.dy1 = velocity(random);
    s.dx2 = velocity(random);
    s.dy2 = velocity(random);
}

void start_values(AnimationState& s, RandomSource& random) {
    s.x1 = static_cast<std::int16_t>(random_integer(random, 320) - 1);
    s.y1 = static_cast<std::int16_t>(random_integer(random, 200) - 1);
    s.dx1 = velocity(random);
    s.dy1 = velocity(random);
    s.x2 = static_cast<std::int16_t>(random_integer(random, 320) - 1);
    s.y2 = static_cast<std::int16_t>(random_integer(random, 200) - 1);
    s.dx2 = velocity(random);
    s.dy2 = velocity(random);
    s.colour = 1;
    s.slot = 0;
    s.filled = 0;
}

void end_phase(AnimationState& s, RandomSource& random) {
    draw_new_velocities(s, random);
    // 1 -> 3 -> 2 -> 1: the phases cycle through the palette backwards.
    s.colour = static_cast<std::int16_t>(((s.colour + 1) % 3) + 1);
}

}  // namespace

bool animation_step(AnimationState& s, DisplayServices& services) {
    TrailRing& ring = s.ring;
    services.draw_line(s.x1, s.y1, s.x2, s.y2, s.colour);
    s.slot = static_cast<std::int16_t>((s.slot + 1) % RING_SLOTS);
    if (s.filled == RING_SLOTS) {
        // The slot still holds the line of 150 steps ago; drawing it again
        // with the same endpoints in the same order covers the same pixels.
        services.draw_line(ring.hist_x1[s.slot], ring.hist_y1[s.slot], ring.hist_x2[s.slot],
                           ring.hist_y2[s.slot], kEraseColour);
    }
    // Must follow the erase, which needs the old endpoints from this same slot. The first line
    // goes to slot 1, the 150th to slot 0.
    ring.hist_x1[s.slot] = s.x1;
    ring.hist_y1[s.slot] = s.y1;
    ring.hist_x2[s.slot] = s.x2;
    ring.hist_y2[s.slot] = s.y2;
    if (s.filled < RING_SLOTS) s.filled = static_cast<std::int16_t>(s.filled + 1);
    s.steps_left = static_cast<std::int16_t>(s.steps_left - 1);
    move_coordinate(s.x1, s.dx1, kXBound);
    move_coordinate(s.y1, s.dy1, kYBound);
    move_coordinate(s.x2, s.dx2, kXBound);
    move_coordinate(s.y2, s.dy2, kYBound);
    return escape_key_pressed(s, services);
}

namespace {

// One step as the run makes it, its phase started first when due: inline in
// both the single step and the batch, so a batch costs no call a step.
inline bool step_of_the_run(AnimationState& s, RandomSource& random, DisplayServices& services) {
    // A phase runs while steps are left in it. The first phase has no phase
    // before it to end: no step has filled a ring slot yet.
    if (s.steps_left <= 0) {
        if (s.filled != 0) end_phase(s, random);
        s.steps_left = random_integer(random, PHASE_MAX_STEPS);
    }
    return animation_step(s, services);
}

}  // namespace

void start_animation(AnimationState& s, RandomSource& random) {
    start_values(s, random);
}

bool next_animation_step(AnimationState& s, RandomSource& random, DisplayServices& services) {
    return step_of_the_run(s, random, services);
}

bool next_animation_steps(AnimationState& s, RandomSource& random, DisplayServices& services,
                          std::int16_t count) {
    for (; count > 0; count = static_cast<std::int16_t>(count - 1)) {
        if (step_of_the_run(s, random, services)) return true;
    }
    return false;
}

void run_animation(AnimationState& s, RandomSource& random, DisplayServices& services) {
    start_animation(s, random);
    for (;;) {
        if (next_animation_step(s, random, services)) shut_down(services);
    }
}

}  // namespace linetrail
