#include "picture_checks.h"

#include <cstdio>

namespace linetrail::testing_support {

std::string colour_outside_palette(const XwdImage& image) {
    for (const std::uint32_t pixel : image.pixels) {
        if (pixel != kBlack && pixel != kGreen && pixel != kRed && pixel != kBrown) {
            char text[16];
            std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(pixel));
            return text;
        }
    }
    return {};
}

LitBox lit_box(const XwdImage& image) {
    LitBox box{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) == kBlack) continue;
            if (x < box.left) box.left = x;
            if (x > box.right) box.right = x;
            if (y < box.top) box.top = y;
            if (y > box.bottom) box.bottom = y;
        }
    }
    return box;
}

}  // namespace linetrail::testing_support
