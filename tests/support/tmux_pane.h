// A real terminal for the tests: one pane of a tmux server of the test's own,
// running an interactive shell whose prompt is kPrompt.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace linetrail::test_support {

// The shell's prompt is "ready> "; a pane's lines come without trailing spaces.
inline constexpr const char* kPrompt = "ready>";

class TmuxPane {
  public:
    // `shell` is started with PS1 set to the prompt: "/bin/sh -i", or a
    // bash with a start-up file of the test's.
    TmuxPane(int columns, int rows, const std::string& shell = "/bin/sh -i");
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;
    ~TmuxPane();

    bool started() const { return started_; }

    // A tmux command on this server; its output, or nothing when it failed.
    std::optional<std::string> run(std::vector<std::string> arguments);

    std::string screen();
    // A tmux format about the pane, such as "#{alternate_on}".
    std::string query(const std::string& format);
    void type_line(const std::string& text);
    // Text typed as it is, with no Enter after it.
    void type(const std::string& text);
    // Keys by tmux's names: "Tab", "Escape", "C-c".
    void keys(std::vector<std::string> names);
    void resize(int columns, int rows);

  private:
    std::string socket_;
    bool started_ = false;
};

// The last line of a pane's screen that is not empty.
std::string last_line(const std::string& screen);

}  // namespace linetrail::test_support
