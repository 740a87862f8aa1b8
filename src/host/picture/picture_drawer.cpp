/*
 * Paints a frame either whole or in patches: draw() works out where the look puts the picture,
 * compares that with the last frame's place, and passes the rectangles painted to the cover, which
 * returns those to put on screen.
 */
#include "host/picture/picture_drawer.h"

namespace linetrail::host {

void PictureDrawer::set_look(Look look) {
    // Stays set until the next draw(), even if the earlier look is restored first.
    if (look != look_) look_changed_ = true;
    look_ = look;
}

const std::vector<PictureRect>& PictureDrawer::draw(const MonitorPicture& picture, bool whole,
                                                    const PictureRect& place, const WindowPixels& window) {
    const pc::Screen& screen = picture.screen();
    const LookPlace at = look_place(look_, {window.width, window.height}, screen.width, screen.height, place);
    drawn_.clear();
    if (whole || look_changed_ || at != drawn_at_) {
        looks_.draw_all(at, screen, window);
        drawn_.push_back({0, 0, window.width, window.height});
    } else {
        for (const PictureRect& area : picture.changed_areas())
            drawn_.push_back(looks_.draw_area(at, screen, area, window));
    }
    look_changed_ = false;
    drawn_at_ = at;
    return cover_.cover(drawn_, kPutSlack);
}

}  // namespace linetrail::host
