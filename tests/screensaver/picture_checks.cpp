/*
 * Scans a screenshot pixel by pixel, for the first colour outside the palette or for the smallest
 * box around everything not black.
 */
#include "picture_checks.h"

#include "test_name.h"

namespace linetrail::test_support {

std::string colour_outside_palette(const XwdImage& image) {
    for (const std::uint32_t pixel : image.pixels) {
        if (pixel != kBlack && pixel != kGreen && pixel != kRed && pixel != kBrown) return hex(pixel, 6);
    }
    return {};
}

LitBox lit_box(const XwdImage& image) {
    // Starts inside out, so the first lit pixel sets all four edges; an all-black image keeps
    // right at -1 and counts as empty.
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

}  // namespace linetrail::test_support
