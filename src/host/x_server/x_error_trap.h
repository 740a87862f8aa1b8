// X errors as values. Xlib's own handler ends the process on any error; a
// window that is not ours can vanish at any moment, and a window id from the
// command line can be wrong, so while a trap is set errors are only noted.
#pragma once

#include <X11/Xlib.h>

namespace linetrail::host {

// Traps nest: an inner one sees only its own errors, and the outer one
// finds what it had noted when the inner one ends.
class XErrorTrap {
  public:
    explicit XErrorTrap(Display* display);
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    ~XErrorTrap();  // puts back the handler, and the errors, that were there

    // Waits for the server to answer everything sent so far; the first error
    // code noted since the trap was set (or last cleared), or 0.
    int sync_and_check();
    // The first error noted so far without asking the server, then cleared.
    static int take_noted();

  private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
    int noted_before_;
};

}  // namespace linetrail::host
