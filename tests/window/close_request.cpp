/*
 * Each call opens its own connection to the display, sends one client message and disconnects, so
 * no state outlives it.
 */
#include "close_request.h"

#include <X11/Xlib.h>

namespace linetrail::test_support {

bool request_window_close(const std::string& display_name, unsigned long window, std::string& problem) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (display == nullptr) {
        problem = "cannot open display " + display_name;
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 has the data read as longs, through data.l.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (sent == 0) problem = "the close request could not be sent";
    return sent != 0;
}

}  // namespace linetrail::test_support
