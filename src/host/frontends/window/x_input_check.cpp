#include "host/frontends/window/x_input_check.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace linetrail::host {

XInputCheck::XInputCheck(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        display_ = info.info.x11.display;
}

bool XInputCheck::input_waiting() const {
    if (display_ == nullptr) return true;
    auto* const display = static_cast<Display*>(display_);
    // Events read with a reply (the picture's put waits for one) wait in
    // Xlib's queue, not on the connection.
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    return poll(&connection, 1, 0) != 0;
}

}  // namespace linetrail::host
