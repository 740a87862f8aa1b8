/*
 * Settles where a look's picture goes in a window and passes the drawing to the crt drawer or the
 * scaler. look_place comes first; drawing then follows the look and place it returned, not the
 * look asked for.
 */
#include "host/picture/look_drawer.h"

#include <algorithm>
#include <cstddef>

namespace linetrail::host {

// A whole or crt look that finds no room falls through to sharp, so callers must take the look
// from the result.
LookPlace look_place(Look look, WindowSize window, int source_width, int source_height,
                     const PictureRect& sharp_place) {
    if (look == Look::whole) {
        if (const auto block = whole_block(window, source_width, source_height))
            return {Look::whole, whole_place(window, source_width, source_height, *block), 0};
    } else if (look == Look::crt) {
        if (const auto layout = crt_layout(window, source_width, source_height))
            return {Look::crt, layout->place, layout->rows_per_row};
    }
    return {Look::sharp, sharp_place, 0};
}

PictureRect LookDrawer::draw_area(const LookPlace& at, const pc::Screen& screen, const PictureRect& area,
                                  const WindowPixels& window) {
    if (at.look == Look::crt) return crt_.draw_area(screen, area, {at.place, at.rows_per_row}, window);
    return scaler_.draw_area(screen, area, at.place, window.pixels, window.pitch, window.extra_bits);
}

void LookDrawer::draw_all(const LookPlace& at, const pc::Screen& screen, const WindowPixels& window) {
    // Blanks the whole window before drawing, since the bars beside the picture would otherwise
    // keep old pixels.
    for (int y = 0; y < window.height; ++y) {
        std::uint32_t* const row = window.pixels + static_cast<std::ptrdiff_t>(y) * window.pitch;
        std::fill(row, row + window.width, window.extra_bits);
    }
    draw_area(at, screen, {0, 0, screen.width, screen.height}, window);
}

void draw_look_frame(Look look, const pc::Screen& screen, const PictureRect& sharp_place,
                     const WindowPixels& window) {
    // The drawer lives for this call alone, so nothing carries over between frames.
    LookDrawer drawer;
    drawer.draw_all(look_place(look, {window.width, window.height}, screen.width, screen.height, sharp_place),
                    screen, window);
}

}  // namespace linetrail::host
