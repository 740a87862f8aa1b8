// Which front end shows the machine on Windows. The terminal's picture is
// drawn with a Unix terminal's escapes, and screensaver mode draws into an X
// window; neither exists here.
#include "host/run/front_end_factory.h"

namespace linetrail::host {

namespace {

constexpr const char* kNoWindowYet = "--display=window: this build shows no window; use --display=none";

}  // namespace

DisplayKind resolve_display(DisplayKind requested, std::string& error) {
    switch (requested) {
        case DisplayKind::window:
            error = kNoWindowYet;
            return requested;
        case DisplayKind::terminal:
            error = "--display=terminal: the terminal display is not available on Windows";
            return requested;
        case DisplayKind::none:
            return requested;
        case DisplayKind::automatic:
            break;
    }
    error = "no display available: use --display=none";
    return DisplayKind::none;
}

std::unique_ptr<FrontEnd> make_front_end(DisplayKind kind, const FrontEndOptions& options,
                                         std::string& error) {
    if (options.foreign_window) {
        error = "--window-id: windows of an X server are not available on Windows";
        return nullptr;
    }
    if (kind == DisplayKind::none) return nullptr;
    resolve_display(kind, error);
    return nullptr;
}

}  // namespace linetrail::host
