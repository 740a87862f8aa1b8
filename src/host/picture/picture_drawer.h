// The monitor's picture drawn into a window's own 32-bit pixels frame after
// frame: only what changed since the frame before, and the few rectangles
// to put on screen to show it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/picture/covering_rects.h"
#include "host/picture/look.h"
#include "host/picture/look_drawer.h"
#include "host/picture/monitor_picture.h"
#include "host/picture/picture_scaler.h"
#include "host/picture/window_layout.h"
#include "host/picture/window_pixels.h"

namespace linetrail::host {

class PictureDrawer {
  public:
    // Pixels a rectangle put may take in besides what changed, to save
    // another request to the display server: about a 64x64 square.
    static constexpr long long kPutSlack = 4096;

    // The look drawn from the next frame on (sharp until told otherwise).
    void set_look(Look look);
    Look look() const { return look_; }

    // Draws `picture` in the look into `window`, the sharp picture at
    // `place`: all of it, with black bars, when `whole` (or the look or its
    // place changed), else only its changed_areas(). Returns the rectangles
    // of the window to put on screen (none when nothing changed).
    const std::vector<PictureRect>& draw(const MonitorPicture& picture, bool whole, const PictureRect& place,
                                         const WindowPixels& window);

  private:
    LookDrawer looks_;
    Look look_ = Look::sharp;
    bool look_changed_ = false;
    LookPlace drawn_at_;
    std::vector<PictureRect> drawn_;
    RectCover cover_;
};

}  // namespace linetrail::host
