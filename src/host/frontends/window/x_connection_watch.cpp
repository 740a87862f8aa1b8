#include "host/frontends/window/x_connection_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace linetrail::host {
namespace {

std::atomic<bool> g_lost{false};

// Both handlers return: with an exit handler of its own that returns, Xlib
// leaves the connection marked dead instead of ending the process.
int note_lost(Display*) {
    g_lost = true;
    return 0;
}

void stay_alive(Display*, void*) {
    g_lost = true;
}

}  // namespace

void watch_x_connection(SDL_Window* window) {
    g_lost = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(note_lost);
    XSetIOErrorExitHandler(info.info.x11.display, stay_alive, nullptr);
}

bool x_connection_lost() {
    return g_lost;
}

}  // namespace linetrail::host
