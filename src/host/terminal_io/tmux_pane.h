// What tmux says of the pane the program runs in, for drawing pixels through
// it: whether its passthrough is allowed (it draws no pixels of its own), the
// terminal outside it, and where the pane lies in that terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace linetrail::host {

struct TmuxPane {
    bool passthrough = false;    // allow-passthrough is on (or all)
    std::string outer_terminal;  // the client's TERM, as tmux knows it
    int top = 0;                 // the pane's first row and column in it
    int left = 0;
    bool operator==(const TmuxPane&) const = default;
};

// The format tmux is asked to fill in, and what is made of its answer;
// nothing when the answer is not of that form.
inline constexpr const char* kTmuxPaneFormat =
    "#{allow-passthrough}|#{client_termname}|#{pane_top}|#{pane_left}";
std::optional<TmuxPane> read_tmux_pane(std::string_view answer);

// Asks the tmux server named by TMUX about the pane in TMUX_PANE; nothing
// when tmux does not answer.
std::optional<TmuxPane> ask_tmux_pane();

}  // namespace linetrail::host
