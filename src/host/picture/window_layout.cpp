/*
 * Works out window and picture sizes in whole pixels, from multiples of one 4:3 unit that are
 * tested against the space available.
 */
#include "host/picture/window_layout.h"

namespace linetrail::host {
namespace {

WindowSize unit_times(int scale) {
    return {kPictureUnit.width * scale, kPictureUnit.height * scale};
}

bool fits(WindowSize inner, WindowSize outer) {
    return inner.width <= outer.width && inner.height <= outer.height;
}

}  // namespace

WindowSize initial_window_size(int scale, WindowSize usable) {
    if (scale > 0) return unit_times(scale);
    if (usable.width <= 0 || usable.height <= 0) return unit_times(kDefaultScale);
    // Counts down from the default, so a large screen does not get more than 3; 1 is used even
    // when it does not fit.
    int largest = kDefaultScale;
    while (largest > 1 && !fits(unit_times(largest), usable)) --largest;
    return unit_times(largest);
}

PictureRect picture_rect(WindowSize window, int scale) {
    WindowSize size;
    if (scale > 0 && fits(unit_times(scale), window)) {
        // Cross-multiplying compares the shapes without fractions. A 1000x600 window is wider than
        // 4:3, so the height limits it: 600 * 320 / 240 = 800 wide, starting at x = 100.
        size = unit_times(scale);
    } else if (window.width * kPictureUnit.height <= window.height * kPictureUnit.width) {
        size = {window.width, window.width * kPictureUnit.height / kPictureUnit.width};
    } else {
        size = {window.height * kPictureUnit.width / kPictureUnit.height, window.height};
    }
    return {(window.width - size.width) / 2, (window.height - size.height) / 2, size.width, size.height};
}

PictureRect picture_place(WindowSize window, int scale, bool stretch) {
    if (stretch) return {0, 0, window.width, window.height};
    return picture_rect(window, scale);
}

int whole_scale_of(WindowSize window) {
    int scale = 1;
    while (fits(unit_times(scale + 1), window)) ++scale;
    return scale;
}

}  // namespace linetrail::host
