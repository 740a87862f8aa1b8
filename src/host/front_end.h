// A front end shows the virtual PC's monitor to a person and feeds its
// keyboard. It never touches the program, only the machine.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pc/virtual_pc.h"

namespace linetrail::host {

enum class DisplayKind { automatic, window, terminal, none };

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

struct FrontEndOptions {
    int scale = 0;  // 0: the largest size that fits (window only)
    bool fullscreen = false;
    std::optional<ForeignWindow> foreign_window;  // empty: a window of our own
};

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Called at every control point (each key test's status check), on the
    // program's thread. Reads pending input and types it into `pc`, and
    // shows the monitor when `frame_due`. To power the machine off (window
    // closed, signal) it calls pc.power_off(code), which does not return.
    virtual void service(pc::VirtualPc& pc, bool frame_due) = 0;
    // Called once after the run ended, however it ended, before the process
    // exits: give the terminal or the window back.
    virtual void close() {}
};

// Makes the front end for `kind` (automatic already resolved), or returns
// nullptr with a one-line reason in `error`.
std::unique_ptr<FrontEnd> make_front_end(DisplayKind kind, const FrontEndOptions& options,
                                         std::string& error);

// Resolves `automatic` to window, terminal or none-available (returned as
// DisplayKind::none with `error` set). A kind named outright is returned as
// it is, with `error` set when it cannot be shown (no terminal, a terminal
// type that cannot show the picture, a desktop that does not answer), so the
// run is refused before any output is opened.
DisplayKind resolve_display(DisplayKind requested, std::string& error);

}  // namespace linetrail::host
