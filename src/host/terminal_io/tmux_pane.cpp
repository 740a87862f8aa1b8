/*
 * Runs the tmux command to learn about a pane and turns its one-line answer into a TmuxPane.
 * ask_tmux_pane fetches the text, read_tmux_pane splits and checks it, and kitty_pixels_through
 * judges the result. A failed command or a malformed answer ends as nullopt, not as a half-filled
 * pane.
 */
#include "host/terminal_io/tmux_pane.h"

#include <stdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <vector>

namespace linetrail::host {
namespace {

std::optional<int> number_of(std::string_view text) {
    // Five digits at most keep the value within 99999, so the sum below cannot overflow an int.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<TmuxPane> read_tmux_pane(std::string_view answer) {
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.remove_suffix(1);
    std::vector<std::string_view> fields;
    // Empty fields are kept, so each value stays at its place in kTmuxPaneFormat:
    // "on|xterm-kitty|0|80|1|1" gives top 0, left 80 and a shown pane.
    for (std::size_t start = 0;;) {
        const std::size_t bar = answer.find('|', start);
        fields.push_back(
            answer.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (fields.size() != 6) return std::nullopt;
    const auto top = number_of(fields[2]);
    const auto left = number_of(fields[3]);
    const auto clients = number_of(fields[5]);
    if (!top || !left || !clients) return std::nullopt;
    // A flag option shows as 1; "all" (tmux 3.4) lets invisible panes through too.
    TmuxPane pane;
    pane.passthrough = fields[0] == "1" || fields[0] == "on" || fields[0] == "all";
    pane.passthrough_when_hidden = fields[0] == "all";
    pane.outer_terminal = std::string(fields[1]);
    pane.top = *top;
    pane.left = *left;
    pane.shown = fields[4] == "1" && *clients > 0;
    return pane;
}

bool kitty_pixels_through(const TmuxPane& pane) {
    return pane.shown && pane.passthrough_when_hidden &&
           pane.outer_terminal.find("kitty") != std::string::npos;
}

std::optional<TmuxPane> ask_tmux_pane() {
    const char* const pane = std::getenv("TMUX_PANE");
    std::string command = "tmux display-message -p";
    // The pane's id is tmux's own (%N): anything else is not passed on.
    if (pane != nullptr && pane[0] == '%' && number_of(pane + 1)) command += std::string(" -t ") + pane;
    // The single quotes keep the shell from taking the format's bars as pipes.
    command += std::string(" '") + kTmuxPaneFormat + "' 2>/dev/null </dev/null";
    FILE* const answer = ::popen(command.c_str(), "r");
    if (answer == nullptr) return std::nullopt;
    std::string text;
    char buffer[256];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, answer)) > 0 && text.size() < 4096)
        text.append(buffer, got);
    // Waits for the command to end; a non-zero exit, such as the shell's 127 for a command not
    // found, discards the text.
    const int status = ::pclose(answer);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return read_tmux_pane(text);
}

}  // namespace linetrail::host
