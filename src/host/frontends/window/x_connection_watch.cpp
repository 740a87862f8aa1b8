/*
 * Takes the Xlib display out of an SDL window's system information and hands it to the loss watch.
 */
#include "host/frontends/window/x_connection_watch.h"

#include <SDL_syswm.h>

#include "host/x_server/x_connection_loss.h"

namespace linetrail::host {

void watch_x_connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL fills the structure only for the version stamped here.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    watch_x_connection_loss(info.info.x11.display);
}

bool x_connection_lost() {
    return x_connection_was_lost();
}

}  // namespace linetrail::host
