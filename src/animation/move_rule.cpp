#include "animation/trail_animation.h"

namespace linetrail {

void move_coordinate(std::int16_t& c, std::int16_t& v, std::int16_t bound) {
    c = static_cast<std::int16_t>(c + v);
    // A move that lands exactly on 0 or on the bound is no bounce.
    if (c < 0 || c > bound) {
        v = static_cast<std::int16_t>(-v);
        c = static_cast<std::int16_t>(c + v);
    }
}

}  // namespace linetrail
