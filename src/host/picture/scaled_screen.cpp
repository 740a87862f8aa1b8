/*
 * Makes a standalone scaled picture by treating the output as a window that the picture fills
 * exactly, with no bars and no extra bits.
 */
#include "host/picture/scaled_screen.h"

#include "host/picture/picture_scaler.h"
#include "host/picture/window_layout.h"

namespace linetrail::host {

void scale_screen(const pc::Screen& screen, int scale, pc::Screen& scaled) {
    if (scale <= 0) {
        scaled = screen;
        return;
    }
    scaled.width = kPictureUnit.width * scale;
    scaled.height = kPictureUnit.height * scale;
    // Clears old contents, so an empty screen still yields a black picture of the full size.
    scaled.pixels.assign(static_cast<std::size_t>(scaled.width) * static_cast<std::size_t>(scaled.height), 0);
    if (screen.width <= 0 || screen.height <= 0) return;
    PictureScaler scaler;
    scaler.draw_rows(screen, 0, screen.height, PictureRect{0, 0, scaled.width, scaled.height},
                     scaled.pixels.data(), scaled.width);
}

}  // namespace linetrail::host
