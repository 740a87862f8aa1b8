// The program's state record compared field by field (its padding is no
// part of it), and printed for a failed comparison.
#pragma once

#include <algorithm>
#include <ostream>

#include "app/animation_state.h"

namespace linetrail::test_support {

inline bool same_state(const AnimationState& a, const AnimationState& b) {
    const auto same_ring = [](const std::int16_t* x, const std::int16_t* y) {
        return std::equal(x, x + kRingArrayLength, y);
    };
    return a.background == b.background && a.palette == b.palette &&
           same_ring(a.ring.hist_x1, b.ring.hist_x1) && same_ring(a.ring.hist_y1, b.ring.hist_y1) &&
           same_ring(a.ring.hist_x2, b.ring.hist_x2) && same_ring(a.ring.hist_y2, b.ring.hist_y2) &&
           a.x1 == b.x1 && a.y1 == b.y1 && a.dx1 == b.dx1 && a.dy1 == b.dy1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.dx2 == b.dx2 && a.dy2 == b.dy2 && a.colour == b.colour && a.slot == b.slot &&
           a.filled == b.filled && a.steps_left == b.steps_left && a.key_text == b.key_text &&
           a.equipment_copy == b.equipment_copy;
}

}  // namespace linetrail::test_support
