// Program entry and the run sequence: the one place that fixes the order in
// which everything happens until the animation takes over.
#include "app/program.h"

#include "animation/key_test.h"
#include "animation/trail_animation.h"
#include "display/colour_adapter.h"

namespace linetrail {
namespace {

AnimationState the_state;
RandomSource the_random;
DisplayServices the_services;

// Steps 1 to 8 of the run sequence: everything before the animation.
void run_set_up() {
    the_services.start_up();
    the_services.clear_screen();
    select_colour_adapter(the_state, the_services);
    seed_from_clock(the_random, the_services);
    the_services.clear_screen();
    the_state.background = 0;
    the_state.palette = 0;
    the_services.set_screen_mode(1, 0);
    the_services.set_colours(the_state.background, the_state.palette);
}

}  // namespace

void load_program() {
    the_state = AnimationState{};
    the_random = RandomSource{};
    the_services = DisplayServices{};
}

void program_entry() {
    run_set_up();
    run_animation(the_state, the_random, the_services);
}

void program_start() {
    run_set_up();
    start_animation(the_state, the_random);
}

bool program_steps(std::int16_t count) {
    return next_animation_steps(the_state, the_random, the_services, count);
}

void program_shut_down() {
    shut_down(the_services);
}

ProgramStorage program_storage() {
    return ProgramStorage{the_state, the_random, the_services};
}

const AnimationState& animation_state() {
    return the_state;
}
const RandomSource& random_source() {
    return the_random;
}
const DisplayServices& display_services() {
    return the_services;
}

}  // namespace linetrail
