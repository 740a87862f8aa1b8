// Which front end shows the machine, and making it.
#include "host/run/front_end_factory.h"

#include <unistd.h>

#include <cstdlib>

#include "host/frontends/screensaver/screensaver_front_end.h"
#include "host/frontends/terminal/terminal_front_end.h"
#include "host/frontends/window/window_front_end.h"
#include "host/terminal_io/terminal_type.h"

namespace linetrail::host {
namespace {

// Where nothing can show the machine: why, and a run that works without a
// display, to type as it is.
std::string no_display(const std::string& why) {
    return "no display available (" + why +
           "); without one, try: linetrail --display=none --stop-after=3000 --snapshot=linetrail.png";
}

}  // namespace

// Only `automatic` is really decided here, in the order window, terminal, none. For window and
// terminal named outright, the check matters only for what it leaves in `error`; the kind comes
// back unchanged, so a caller has to look at `error` as well as the result.
DisplayKind resolve_display(DisplayKind requested, std::string& error) {
    switch (requested) {
        case DisplayKind::window:
            WindowFrontEnd::available(error);
            return requested;
        case DisplayKind::terminal:
            TerminalFrontEnd::available(error);
            return requested;
        case DisplayKind::none:
        case DisplayKind::foreign_window:  // checked as it is opened
            return requested;
        case DisplayKind::automatic:
            break;
    }
    if (window_display_reachable()) return DisplayKind::window;
    // Both ends must be a terminal: with output redirected to a file, the answer is none even if
    // the keyboard is still attached.
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        error = no_display("no graphical display, and standard input and output are not a terminal");
        return DisplayKind::none;
    }
    // getenv gives null when TERM is unset, which must not reach a string parameter.
    const char* const term = std::getenv("TERM");
    const std::string problem = terminal_type_problem(term != nullptr ? term : "");
    if (problem.empty()) return DisplayKind::terminal;
    error = no_display("no graphical display, and " + problem);
    return DisplayKind::none;
}

std::unique_ptr<FrontEnd> make_front_end(DisplayKind kind, const FrontEndOptions& options,
                                         std::string& error) {
    switch (kind) {
        case DisplayKind::window:
            return WindowFrontEnd::open(options, error);
        case DisplayKind::foreign_window:
            return ScreensaverFrontEnd::open(options, error);
        case DisplayKind::terminal:
            return TerminalFrontEnd::open(options, error);
        case DisplayKind::automatic: {
            // Resolving never gives `automatic` back, so the call below recurses once at most.
            // When it gives none, `error` already holds the reason.
            const DisplayKind resolved = resolve_display(kind, error);
            if (resolved == DisplayKind::automatic || resolved == DisplayKind::none) return nullptr;
            return make_front_end(resolved, options, error);
        }
        // Null is the expected result here and `error` is left untouched, so null alone does not
        // mean failure.
        case DisplayKind::none:
            return nullptr;
    }
    return nullptr;
}

}  // namespace linetrail::host
