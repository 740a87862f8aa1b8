// Which front end shows the machine on Windows: the Win32 window, also as
// the screensaver. The terminal's picture is drawn with a Unix terminal's
// escapes, which a Windows console does not take.
#include "host/frontends/win32/windows_front_end.h"
#include "host/run/front_end_factory.h"

namespace linetrail::host {

DisplayKind resolve_display(DisplayKind requested, std::string& error) {
    switch (requested) {
        case DisplayKind::terminal:
            error = "--display=terminal: the terminal display is not available on Windows";
            return requested;
        case DisplayKind::window:
        case DisplayKind::none:
        case DisplayKind::foreign_window:
            return requested;
        case DisplayKind::automatic:
            break;
    }
    return DisplayKind::window;
}

std::unique_ptr<FrontEnd> make_front_end(DisplayKind kind, const FrontEndOptions& options,
                                         std::string& error) {
    switch (kind) {
        case DisplayKind::window:
        case DisplayKind::automatic:
        // Screensaver mode: the whole screen (--root) or a preview window (--window-id).
        case DisplayKind::foreign_window:
            return WindowsFrontEnd::open(options, error);
        case DisplayKind::terminal:
            resolve_display(kind, error);
            return nullptr;
        case DisplayKind::none:
            return nullptr;
    }
    return nullptr;
}

}  // namespace linetrail::host
