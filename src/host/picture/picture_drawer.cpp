/*
 * Keeps a caller's pixel buffer in step with the picture. A whole draw repaints bars and picture,
 * while a partial one scales just the changed areas over what the buffer already holds, so the
 * pixels of the last draw must still be there, at the same place.
 */
#include "host/picture/picture_drawer.h"

#include <algorithm>
#include <cstddef>

namespace linetrail::host {

const std::vector<PictureRect>& PictureDrawer::draw(const MonitorPicture& picture, bool whole,
                                                    const PictureRect& place, const WindowPixels& window) {
    const pc::Screen& screen = picture.screen();
    drawn_.clear();
    if (whole) {
        for (int y = 0; y < window.height; ++y) {
            std::uint32_t* const row = window.pixels + static_cast<std::ptrdiff_t>(y) * window.pitch;
            // The scaler writes only inside the picture's place, so the bars need this fill.
            std::fill(row, row + window.width, window.extra_bits);
        }
        scaler_.draw_rows(screen, 0, screen.height, place, window.pixels, window.pitch, window.extra_bits);
        drawn_.push_back({0, 0, window.width, window.height});
    } else {
        for (const PictureRect& area : picture.changed_areas()) {
            drawn_.push_back(
                scaler_.draw_area(screen, area, place, window.pixels, window.pitch, window.extra_bits));
        }
    }
    return cover_.cover(drawn_, kPutSlack);
}

}  // namespace linetrail::host
