// The real program in a real terminal (a pane of a private tmux server): what
// it shows, the keys it gets, and the terminal given back however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "child_process.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "picture_file.h"
#include "scratch_directory.h"
#include "wait_until.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

// The shell's prompt is "ready> "; a pane's lines come without trailing spaces.
constexpr const char* kPrompt = "ready>";

// A tmux server of our own, with one pane running an interactive shell.
class TmuxPane {
  public:
    TmuxPane(int columns, int rows) {
        static std::atomic<int> counter{0};
        socket_ = "linetrail-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        started_ = run({"new-session", "-d", "-s", "main", "-x", std::to_string(columns), "-y",
                        std::to_string(rows), std::string("env PS1='") + kPrompt + " ' /bin/sh -i"})
                       .has_value();
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;
    ~TmuxPane() { run({"kill-server"}); }

    bool started() const { return started_; }

    std::optional<std::string> run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"tmux", "-u", "-L", socket_, "-f", "/dev/null"});
        const RunResult result = run_to_end(arguments);
        if (!result.finished || result.exit_status != 0) return std::nullopt;
        return result.out;
    }

    std::string screen() { return run({"capture-pane", "-p", "-t", "main"}).value_or(""); }
    // A tmux format about the pane, such as "#{alternate_on}".
    std::string query(const std::string& format) {
        std::string value = run({"display-message", "-p", "-t", "main", format}).value_or("");
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }
    void type_line(const std::string& text) {
        run({"send-keys", "-t", "main", "-l", text});
        run({"send-keys", "-t", "main", "Enter"});
    }
    void keys(std::vector<std::string> names) {
        names.insert(names.begin(), {"send-keys", "-t", "main"});
        run(names);
    }
    void resize(int columns, int rows) {
        run({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    }

  private:
    std::string socket_;
    bool started_ = false;
};

bool shows_braille(const std::string& screen) {
    // U+2801..U+28FF in UTF-8: E2 A0 81 .. E2 A3 BF.
    for (std::size_t i = 0; i + 2 < screen.size(); ++i) {
        const auto a = static_cast<unsigned char>(screen[i]);
        const auto b = static_cast<unsigned char>(screen[i + 1]);
        if (a == 0xE2 && b >= 0xA0 && b <= 0xA3 &&
            !(b == 0xA0 && static_cast<unsigned char>(screen[i + 2]) == 0x80)) {
            return true;
        }
    }
    return false;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The last line of the pane that is not empty.
std::string last_line(const std::string& screen) {
    std::istringstream lines(screen);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(' ') != std::string::npos) last = line;
    }
    return last;
}

class RealTerminal : public testing::Test {
  protected:
    void SetUp() override {
        if (!tool_exists("tmux")) GTEST_SKIP() << "needs tmux";
        pane_ = std::make_unique<TmuxPane>(160, 50);
        ASSERT_TRUE(pane_->started()) << "tmux did not start";
        ASSERT_TRUE(wait_until([&] { return contains(pane_->screen(), kPrompt); }, 30s)) << pane_->screen();
        pane_->type_line("stty -g > " + file("before"));
        ASSERT_TRUE(wait_until([&] { return !read_file(file("before")).empty(); }, 30s));
    }

    std::string file(const std::string& name) const { return directory_.file(name); }

    // Starts the program from the shell, noting its process id and, when it
    // ends, its status on the screen.
    void start_program(const std::string& arguments) {
        pane_->type_line("sh -c 'echo $$ > " + file("pid") + "; exec " + LINETRAIL_BINARY + " " + arguments +
                         "'; echo status=$?; stty -g > " + file("after"));
        ASSERT_TRUE(wait_until([&] { return shows_braille(pane_->screen()); }, 30s))
            << "no braille appeared:\n"
            << pane_->screen();
        EXPECT_EQ(pane_->query("#{alternate_on} #{cursor_flag}"), "1 0") << "alternate screen, cursor hidden";
        pid_ = std::stoi(read_file(file("pid")));
    }

    // The shell is back: the status line, the main screen, the cursor
    // visible, and the terminal's settings as they were.
    void expect_shell_back_with(int status) {
        const std::string line = "status=" + std::to_string(status);
        ASSERT_TRUE(wait_until([&] { return contains(pane_->screen(), line); }, 30s))
            << "no '" << line << "':\n"
            << pane_->screen();
        ASSERT_TRUE(wait_until([&] { return last_line(pane_->screen()) == kPrompt; }, 30s))
            << pane_->screen();
        EXPECT_EQ(pane_->query("#{alternate_on} #{cursor_flag}"), "0 1") << "main screen, cursor visible";
        ASSERT_TRUE(wait_until([&] { return !read_file(file("after")).empty(); }, 30s));
        EXPECT_EQ(read_file(file("after")), read_file(file("before"))) << "terminal settings changed";
        EXPECT_FALSE(shows_braille(pane_->screen()));
    }

    ScratchDirectory directory_;
    std::unique_ptr<TmuxPane> pane_;
    pid_t pid_ = 0;
};

TEST_F(RealTerminal, EscEndsItWithStatusZeroAndGivesTheShellBack) {
    start_program("--display=terminal --clock=00:00:00");
    pane_->keys({"Escape"});
    expect_shell_back_with(0);
}

TEST_F(RealTerminal, SigtermGivesTheTerminalBackAndExitsWith143) {
    start_program("--display=terminal");
    ASSERT_EQ(::kill(pid_, SIGTERM), 0);
    expect_shell_back_with(128 + SIGTERM);
}

TEST_F(RealTerminal, SighupAndSigintLikewise) {
    start_program("--display=terminal");
    ASSERT_EQ(::kill(pid_, SIGINT), 0);
    expect_shell_back_with(128 + SIGINT);
    start_program("--display=terminal");
    ASSERT_EQ(::kill(pid_, SIGHUP), 0);
    expect_shell_back_with(128 + SIGHUP);
}

TEST_F(RealTerminal, KeysTypedArriveAsPcKeyWordsAndCtrlCAndCtrlZAreKeys) {
    start_program("--display=terminal --trace=" + file("trace"));
    pane_->keys({"C-c", "C-z", "Up", "F1", "End", "a", "Escape"});
    expect_shell_back_with(0);
    // Each key the program read is a line "STEP int16 00 WORD" of the trace.
    std::istringstream trace(read_file(file("trace")));
    std::string line;
    std::vector<std::string> words;
    while (std::getline(trace, line)) {
        if (line.find(" int16 00 ") != std::string::npos) words.push_back(line.substr(line.size() - 4));
    }
    EXPECT_EQ(words, (std::vector<std::string>{"2E03", "2C1A", "4800", "3B00", "4F00", "1E61", "011B"}));
}

TEST_F(RealTerminal, SuspendedFromOutsideGivesTheTerminalBackAndTakesItAgainOnContinue) {
    start_program("--display=terminal");
    ASSERT_EQ(::kill(pid_, SIGTSTP), 0);
    // Stopped: the shell goes on with its line, so the settings it records
    // are the ones the stopped program left.
    expect_shell_back_with(128 + SIGTSTP);
    std::remove(file("after").c_str());
    pane_->type_line("fg; echo status=$?; stty -g > " + file("after"));
    ASSERT_TRUE(wait_until(
        [&] { return pane_->query("#{alternate_on}") == "1" && shows_braille(pane_->screen()); }, 30s))
        << pane_->screen();
    EXPECT_EQ(pane_->query("#{cursor_flag}"), "0");
    pane_->keys({"Escape"});
    expect_shell_back_with(0);
}

TEST_F(RealTerminal, ResizingRedrawsAndATooSmallTerminalSaysHowLargeItMustBe) {
    start_program("--display=terminal");
    pane_->resize(30, 10);
    ASSERT_TRUE(
        wait_until([&] { return pane_->screen().rfind("linetrail needs a terminal of", 0) == 0; }, 30s))
        << pane_->screen();
    EXPECT_FALSE(shows_braille(pane_->screen()));
    pane_->resize(80, 24);
    ASSERT_TRUE(wait_until([&] { return shows_braille(pane_->screen()); }, 30s)) << pane_->screen();
    pane_->keys({"Escape"});
    expect_shell_back_with(0);
}

TEST_F(RealTerminal, ACrashSignalStillGivesTheTerminalBack) {
    start_program("--display=terminal");
    ASSERT_EQ(::kill(pid_, SIGSEGV), 0);
    ASSERT_TRUE(wait_until([&] { return contains(pane_->screen(), "status="); }, 30s)) << pane_->screen();
    EXPECT_FALSE(contains(pane_->screen(), "status=0"));
    ASSERT_TRUE(wait_until([&] { return last_line(pane_->screen()) == kPrompt; }, 30s)) << pane_->screen();
    EXPECT_EQ(pane_->query("#{alternate_on} #{cursor_flag}"), "0 1");
    ASSERT_TRUE(wait_until([&] { return !read_file(file("after")).empty(); }, 30s));
    EXPECT_EQ(read_file(file("after")), read_file(file("before")));
}

// The newest "linetrail-*.png" in `folder`, or empty.
std::string screenshot_in(const std::string& folder) {
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("linetrail-") && name.ends_with(".png")) found = name;
    }
    return found;
}

TEST_F(RealTerminal, F12SavesTheScreenInThePicturesFolderAndSaysWhereOnceTheTerminalIsBack) {
    const std::string pictures = file("Pictures");
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(file("config"));
    std::ofstream(file("config/user-dirs.dirs")) << "XDG_PICTURES_DIR=\"" << pictures << "\"\n";
    pane_->type_line("export XDG_CONFIG_HOME=" + file("config"));
    start_program("--display=terminal --clock=00:00:37 --trace=" + file("trace") + " 2>" + file("errors"));
    pane_->keys({"F12"});
    std::string name;
    ASSERT_TRUE(wait_until([&] { return !(name = screenshot_in(pictures)).empty(); }, 30s))
        << "no screenshot";
    pane_->keys({"Escape"});
    expect_shell_back_with(0);

    EXPECT_TRUE(std::regex_match(name, std::regex(R"(linetrail-\d{8}-\d{6}\.png)"))) << name;
    EXPECT_EQ(read_file(file("errors")), "linetrail: screenshot saved as " + pictures + "/" + name + "\n");
    // F12 is the front end's: the program read Esc and nothing else.
    std::istringstream trace(read_file(file("trace")));
    std::string line;
    std::vector<std::string> words;
    while (std::getline(trace, line)) {
        if (line.find(" int16 00 ") != std::string::npos) words.push_back(line.substr(line.size() - 4));
    }
    EXPECT_EQ(words, std::vector<std::string>{"011B"});

    // The moment differs from any snapshot's, so size and colours are compared, not pixels.
    const RunResult snapshot_run = run_linetrail(
        {"--display=none", "--clock=00:00:37", "--stop-after=3000", "--snapshot=" + file("snapshot.png")});
    ASSERT_TRUE(snapshot_run.finished);
    ASSERT_EQ(snapshot_run.exit_status, 0) << snapshot_run.err;
    const auto shot = summarise_picture(pictures + "/" + name);
    const auto snapshot = summarise_picture(file("snapshot.png"));
    ASSERT_TRUE(shot && snapshot) << "Pillow could not read the pictures";
    EXPECT_EQ(shot->width, snapshot->width);
    EXPECT_EQ(shot->height, snapshot->height);
    EXPECT_GE(shot->colours.size(), 2u) << "a line on the background";
    EXPECT_TRUE(std::includes(snapshot->colours.begin(), snapshot->colours.end(), shot->colours.begin(),
                              shot->colours.end()))
        << "colours outside the palette";
}

TEST_F(RealTerminal, ARecordingMadeInTheTerminalIsTheHeadlessOneByteForByte) {
    start_program("--display=terminal --clock=00:00:37 --stop-after=600 --record=" + file("terminal.gif"));
    expect_shell_back_with(0);
    const RunResult headless = run_linetrail(
        {"--display=none", "--clock=00:00:37", "--stop-after=600", "--record=" + file("headless.gif")});
    ASSERT_TRUE(headless.finished);
    ASSERT_EQ(headless.exit_status, 0) << headless.err;
    const std::string recorded = read_file(file("terminal.gif"));
    EXPECT_GT(recorded.size(), 1000u);
    EXPECT_TRUE(recorded == read_file(file("headless.gif"))) << "the two recordings differ";
}

TEST_F(RealTerminal, ALongHeadlessRunShowsItsProgressOnStandardErrorAndClearsItAtTheEnd) {
    // Paced, so it lasts two seconds in any build.
    pane_->type_line(std::string(LINETRAIL_BINARY) +
                     " --display=none --clock=00:00:37 --speed=20000 --stop-after=40000; echo status=$?");
    std::string shown;
    ASSERT_TRUE(wait_until(
        [&] {
            shown = pane_->screen();
            return contains(shown, "steps/s") && contains(shown, " left");
        },
        60s, 20ms))
        << pane_->screen();
    EXPECT_TRUE(contains(shown, "linetrail: [")) << shown;
    EXPECT_TRUE(contains(shown, " of 40,000 steps")) << shown;
    ASSERT_TRUE(wait_until([&] { return contains(pane_->screen(), "status=0"); }, 120s)) << pane_->screen();
    EXPECT_FALSE(contains(pane_->screen(), "steps/s")) << "the line stayed:\n" << pane_->screen();
}

// Started with no terminal (standard input and output are files here).
TEST(NoTerminal, TerminalDisplayIsRefusedWithOneLineAndStatus2) {
    const RunResult run = run_to_end({LINETRAIL_BINARY, "--display=terminal"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "linetrail: --display=terminal needs a terminal on standard input and output\n");
}

TEST(NoTerminal, AutomaticDisplayWithNoDesktopEitherSaysToUseNone) {
    const RunResult run = run_linetrail({});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("linetrail: no display available: use --display=none", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace linetrail::test_support
