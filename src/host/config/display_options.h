// Where the run is shown, as the options say: plain settings that the front
// ends are made from, kept apart from the front ends themselves so that
// reading options needs nothing of the machine or of any display.
#pragma once

#include <optional>

#include "host/picture/look.h"

namespace linetrail::host {

// What shows the run. `--display` names all but foreign_window, which
// screensaver mode (a ForeignWindow in FrontEndOptions) always means.
enum class DisplayKind {
    automatic,
    window,  // a window of our own
    terminal,
    none,
    foreign_window,  // a window someone else made; see ForeignWindow
};

// Screensaver mode: the picture goes into a window someone else made (the
// screensaver daemon's, a settings dialog's preview), never into one of ours.
struct ForeignWindow {
    enum class Source {
        daemon_or_root,  // --root: $XSCREENSAVER_WINDOW, else the root window
        given,           // --window-id=ID
    };
    Source source = Source::daemon_or_root;
    unsigned long id = 0;  // for `given`
    bool operator==(const ForeignWindow&) const = default;
};

// How the terminal draws the picture: `automatic` asks the terminal and takes
// the best it has (the kitty graphics protocol, then sixel), braille cells
// where it has neither.
enum class TerminalGraphics { automatic, kitty, sixel, braille };

struct FrontEndOptions {
    int scale = 0;  // 0: the largest size that fits (window only)
    bool fullscreen = false;
    bool stretch = false;                         // the picture fills the window, not 4:3
    Look look = Look::sharp;                      // window, screensaver: the picture's look
    std::optional<ForeignWindow> foreign_window;  // empty: a window of our own
    TerminalGraphics terminal_graphics = TerminalGraphics::automatic;
};

}  // namespace linetrail::host
