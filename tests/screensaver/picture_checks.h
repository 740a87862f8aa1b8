// What a screenshot of the animation must show: only the colours of the
// colour adapter's palette, and lit pixels only where the picture goes.
#pragma once

#include <cstdint>
#include <string>

#include "palette_colours.h"
#include "xwd_image.h"

namespace linetrail::test_support {

// The first colour not black, green, red or brown, as text; empty when there
// is none.
std::string colour_outside_palette(const XwdImage& image);

struct LitBox {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left; }
};
LitBox lit_box(const XwdImage& image);

}  // namespace linetrail::test_support
