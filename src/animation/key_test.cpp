#include "animation/key_test.h"

namespace linetrail {

bool escape_key_pressed(AnimationState& state, DisplayServices& services) {
    state.key_text = services.poll_key();
    if (state.key_text == kEmptyKeyText) return false;
    // An extended key whose scan code is 27 is two bytes, 0 and 27: not Esc.
    return state.key_text == one_byte_text(ESCAPE_CODE);
}

}  // namespace linetrail
