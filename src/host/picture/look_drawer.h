// The monitor's picture drawn in any look: where each look puts it in a
// window and the drawing of a piece of it, for the drawer the window and
// the screensaver share, and for a whole frame at once.
#pragma once

#include "host/picture/crt_look.h"
#include "host/picture/look.h"
#include "host/picture/picture_scaler.h"
#include "host/picture/whole_look.h"
#include "host/picture/window_layout.h"
#include "host/picture/window_pixels.h"
#include "pc/screen.h"

namespace linetrail::host {

// Where a look puts a screen of one size in a window of one size.
struct LookPlace {
    // The look drawn: the one asked for, or sharp when the window is too
    // small for it (smaller than the screen's own pixels).
    Look look = Look::sharp;
    PictureRect place;
    int rows_per_row = 0;  // crt only
    bool operator==(const LookPlace&) const = default;
};

// `look`'s place for a `source_width` x `source_height` screen in `window`;
// `sharp_place` is where the sharp picture goes (picture_place(), which
// follows --scale and --stretch).
LookPlace look_place(Look look, WindowSize window, int source_width, int source_height,
                     const PictureRect& sharp_place);

class LookDrawer {
  public:
    // Source rectangle `area` of `screen` (its own pixels) into `window`;
    // the window rectangle drawn.
    PictureRect draw_area(const LookPlace& at, const pc::Screen& screen, const PictureRect& area,
                          const WindowPixels& window);
    // All of `window`: black bars and the whole picture.
    void draw_all(const LookPlace& at, const pc::Screen& screen, const WindowPixels& window);

  private:
    PictureScaler scaler_;
    CrtDrawer crt_;
};

// The whole frame of `screen` in `look` into `window`, the sharp picture at
// `sharp_place`: the pure picture every front end's look is.
void draw_look_frame(Look look, const pc::Screen& screen, const PictureRect& sharp_place,
                     const WindowPixels& window);

}  // namespace linetrail::host
