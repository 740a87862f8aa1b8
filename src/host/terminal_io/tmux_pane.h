// What tmux says of the pane the program runs in, for drawing pixels through
// it: whether its passthrough is allowed (it draws no pixels of its own), the
// terminal outside it, and where the pane lies in that terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace linetrail::host {

struct TmuxPane {
    bool passthrough = false;  // allow-passthrough is on or all
    // It is all (tmux 3.4 on): what a pane sends through reaches the
    // terminal even while the pane is not shown, so a picture put there can
    // be taken away again when another window is shown.
    bool passthrough_when_hidden = false;
    std::string outer_terminal;  // the client's TERM, as tmux knows it
    int top = 0;                 // the pane's first row and column in it
    int left = 0;
    // Its window is the one its session shows, to a client attached: the
    // pane is on a screen.
    bool shown = false;
    bool operator==(const TmuxPane&) const = default;
};

// The format tmux is asked to fill in, and what is made of its answer;
// nothing when the answer is not of that form.
inline constexpr const char* kTmuxPaneFormat =
    "#{allow-passthrough}|#{client_termname}|#{pane_top}|#{pane_left}|#{window_active}|#{session_attached}";
std::optional<TmuxPane> read_tmux_pane(std::string_view answer);

// Whether kitty's pixels drawn through the passthrough show in `pane` and
// can always be taken away: the terminal outside is kitty, the pane is
// shown, and the passthrough reaches the terminal while it is hidden too.
bool kitty_pixels_through(const TmuxPane& pane);

// Asks the tmux server named by TMUX about the pane in TMUX_PANE; nothing
// when tmux does not answer.
std::optional<TmuxPane> ask_tmux_pane();

}  // namespace linetrail::host
