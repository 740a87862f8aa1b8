/*
 * Derives visibility from the full-screen flag and the time of the last mouse move, both supplied
 * by the caller.
 */
#include "host/frontends/window/pointer_visibility.h"

namespace linetrail::host {

void PointerVisibility::set_fullscreen(bool fullscreen) {
    // Cleared on entry only, so repeated calls with true do not hide a pointer that just moved.
    if (fullscreen && !fullscreen_) moved_at_.reset();
    fullscreen_ = fullscreen;
}

void PointerVisibility::mouse_moved(Clock::time_point now) {
    moved_at_ = now;
}

bool PointerVisibility::shown(Clock::time_point now) const {
    if (!fullscreen_) return true;
    return moved_at_ && now - *moved_at_ < kShownAfterMoving;
}

}  // namespace linetrail::host
