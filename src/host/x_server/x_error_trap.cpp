/*
 * Catches X errors in a file-wide variable, because Xlib's handler is one per process and gets no
 * user pointer; each trap saves and restores that variable, so traps must end in reverse order.
 */
#include "host/x_server/x_error_trap.h"

namespace linetrail::host {
namespace {

int g_noted_error = 0;

int note_error(Display*, XErrorEvent* event) {
    if (g_noted_error == 0) g_noted_error = event->error_code;
    return 0;
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);  // errors of earlier requests are not ours to catch
    noted_before_ = g_noted_error;
    g_noted_error = 0;
    previous_ = XSetErrorHandler(note_error);
}

XErrorTrap::~XErrorTrap() {
    // Errors still under way must arrive before the old handler returns, or it would receive them.
    XSync(display_, False);
    XSetErrorHandler(previous_);
    g_noted_error = noted_before_;
}

int XErrorTrap::sync_and_check() {
    XSync(display_, False);
    return g_noted_error;
}

int XErrorTrap::take_noted() {
    const int noted = g_noted_error;
    g_noted_error = 0;
    return noted;
}

}  // namespace linetrail::host
