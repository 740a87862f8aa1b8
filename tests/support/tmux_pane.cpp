/*
 * Drives a private tmux server by running one tmux command for each operation. The constructor
 * picks the socket and starts the session "main"; the other methods build arguments aimed at that
 * session and pass them through run(), which adds the socket.
 */
#include "tmux_pane.h"

#include <unistd.h>

#include <atomic>
#include <sstream>

#include "child_process.h"

namespace linetrail::test_support {

TmuxPane::TmuxPane(int columns, int rows, const std::string& shell) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running in parallel, and the counter separates panes
    // within one program.
    socket_ = "linetrail-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // Success means tmux created the session; the shell may not have printed its prompt yet.
    started_ = run({"new-session", "-d", "-s", "main", "-x", std::to_string(columns), "-y",
                    std::to_string(rows), std::string("env PS1='") + kPrompt + " ' " + shell})
                   .has_value();
}

TmuxPane::~TmuxPane() {
    run({"kill-server"});
}

std::optional<std::string> TmuxPane::run(std::vector<std::string> arguments) {
    // -L selects this pane's server, and -f /dev/null keeps the user's tmux configuration out of
    // the tests.
    arguments.insert(arguments.begin(), {"tmux", "-u", "-L", socket_, "-f", "/dev/null"});
    const RunResult result = run_to_end(arguments);
    if (!result.finished || result.exit_status != 0) return std::nullopt;
    return result.out;
}

std::string TmuxPane::screen() {
    // A failed command also gives an empty screen.
    return run({"capture-pane", "-p", "-t", "main"}).value_or("");
}

std::string TmuxPane::query(const std::string& format) {
    std::string value = run({"display-message", "-p", "-t", "main", format}).value_or("");
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

void TmuxPane::type_line(const std::string& text) {
    type(text);
    // Sent separately, because under -l the word "Enter" would be typed as letters.
    run({"send-keys", "-t", "main", "Enter"});
}

void TmuxPane::type(const std::string& text) {
    run({"send-keys", "-t", "main", "-l", text});
}

void TmuxPane::keys(std::vector<std::string> names) {
    names.insert(names.begin(), {"send-keys", "-t", "main"});
    run(names);
}

void TmuxPane::resize(int columns, int rows) {
    run({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string last_line(const std::string& screen) {
    std::istringstream lines(screen);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        // The unused rows below the prompt are captured as blank lines, so the last line with
        // something on it is wanted.
        if (line.find_first_not_of(' ') != std::string::npos) last = line;
    }
    return last;
}

}  // namespace linetrail::test_support
