// The program's one state record: every variable of the run lives here.
#pragma once

#include <cstdint>

#include "display/key_text.h"

namespace linetrail {

// Number of lines in the trail. The arrays have one element more, which is
// never used and stays 0.
constexpr std::int16_t RING_SLOTS = 150;
constexpr std::int16_t kRingArrayLength = RING_SLOTS + 1;

// The trail ring: slot s is element s of the four arrays.
struct TrailRing {
    std::int16_t hist_x1[kRingArrayLength];
    std::int16_t hist_y1[kRingArrayLength];
    std::int16_t hist_x2[kRingArrayLength];
    std::int16_t hist_y2[kRingArrayLength];
};

// Fields in declaration order. All numbers are 16-bit signed; everything
// starts at 0 and the key text empty.
struct AnimationState {
    std::int16_t background;
    std::int16_t palette;
    TrailRing ring;
    std::int16_t x1;
    std::int16_t y1;
    std::int16_t dx1;
    std::int16_t dy1;
    std::int16_t x2;
    std::int16_t y2;
    std::int16_t dx2;
    std::int16_t dy2;
    std::int16_t colour;
    std::int16_t slot;
    std::int16_t filled;
    std::int16_t steps_left;
    KeyText key_text;
    std::int16_t equipment_copy;
};

}  // namespace linetrail
