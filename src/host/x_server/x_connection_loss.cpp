#include "host/x_server/x_connection_loss.h"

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

XIOErrorHandler watch_x_connection_loss(Display* display) {
    g_lost = false;
    const XIOErrorHandler previous = XSetIOErrorHandler(note_lost);
    XSetIOErrorExitHandler(display, stay_alive, nullptr);
    return previous;
}

bool x_connection_was_lost() {
    return g_lost;
}

}  // namespace linetrail::host
