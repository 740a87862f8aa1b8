// The real program in a real terminal (a pane of a private tmux server): what
// it shows, the keys it gets, and the terminal given back however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "child_process.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "recorded_steps.h"
#include "scratch_directory.h"
#include "snapshot_steps.h"
#include "tmux_pane.h"
#include "wait_until.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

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

class RealTerminal : public testing::Test {
  protected:
    void SetUp() override {
        if (!tool_exists("tmux")) GTEST_SKIP() << "needs tmux";
        pane_ = std::make_unique<TmuxPane>(160, 50);
        ASSERT_TRUE(pane_->started()) << "tmux did not start";
        ASSERT_TRUE(wait_until([&] { return contains(pane_->screen(), kPrompt); }, 30s)) << pane_->screen();
        pane_->type_line("stty -g > " + file("before"));
        ASSERT_TRUE(wait_until([&] { return !read_file(file("before")).empty(); }, 30s));
        // The file can be written before the shell prints its next prompt;
        // tests that compare the screen before and after need that prompt.
        ASSERT_TRUE(wait_until([&] { return last_line(pane_->screen()) == kPrompt; }, 30s))
            << pane_->screen();
    }

    // A program left running by a failed test is ended by its id, so it
    // does not outlive the pane.
    void TearDown() override {
        if (pid_ > 0 && ::kill(pid_, 0) == 0) ::kill(pid_, SIGKILL);
    }

    std::string file(const std::string& name) const { return directory_.file(name); }

    // Types the line that starts the program from the shell, noting its
    // process id and, when it ends, its status on the screen. `shell_first`
    // runs in that shell before it becomes the program (a trap, say). No
    // core files from the signals that make them.
    void type_program_line(const std::string& arguments, const std::string& shell_first = "") {
        std::remove(file("pid").c_str());
        std::remove(file("after").c_str());
        pane_->type_line("sh -c 'ulimit -c 0; " + shell_first + "echo $$ > " + file("pid") + "; exec " +
                         LINETRAIL_BINARY + " " + arguments + "'; echo status=$?; stty -g > " +
                         file("after"));
        ASSERT_TRUE(wait_until([&] { return !read_file(file("pid")).empty(); }, 30s));
        pid_ = std::stoi(read_file(file("pid")));
    }

    // As above, then waits for the picture.
    void start_program(const std::string& arguments, const std::string& shell_first = "") {
        type_program_line(arguments, shell_first);
        ASSERT_TRUE(wait_until([&] { return shows_braille(pane_->screen()); }, 30s))
            << "no braille appeared:\n"
            << pane_->screen();
        EXPECT_EQ(pane_->query("#{alternate_on} #{cursor_flag}"), "1 0") << "alternate screen, cursor hidden";
    }

    // The status the shell printed for the program (a line "status=N" of its
    // own, not the command line), once it has.
    std::optional<int> shown_status() {
        std::optional<int> status;
        wait_until(
            [&] {
                std::istringstream lines(pane_->screen());
                std::string line;
                while (std::getline(lines, line)) {
                    if (line.rfind("status=", 0) == 0 && line.size() > 7 && std::isdigit(line[7])) {
                        status = std::atoi(line.c_str() + 7);
                        return true;
                    }
                }
                return false;
            },
            30s);
        return status;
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

// tmux draws no pixels, and this one runs in no kitty; its passthrough, where
// it is only on, leaves a picture over the windows shown after this one:
// asked for sixel or kitty inside it, the picture is braille all the same,
// never a blank pane.
TEST_F(RealTerminal, InsideTmuxPixelsAskedForAreBraille) {
    ASSERT_TRUE(pane_->run({"set", "-g", "allow-passthrough", "on"}));
    for (const char* graphics : {"sixel", "kitty"}) {
        SCOPED_TRACE(graphics);
        start_program(std::string("--display=terminal --terminal-graphics=") + graphics);
        pane_->keys({"Escape"});
        expect_shell_back_with(0);
        pane_->type_line("clear");
        ASSERT_TRUE(wait_until([&] { return pane_->screen().find("status=") == std::string::npos; }, 30s));
    }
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
    // Too narrow for the whole line: the shorter one, still with the size.
    ASSERT_TRUE(wait_until([&] { return pane_->screen().rfind("needs 40x12 (this is 30x10)", 0) == 0; }, 30s))
        << pane_->screen();
    EXPECT_FALSE(shows_braille(pane_->screen()));
    pane_->resize(80, 24);
    ASSERT_TRUE(wait_until([&] { return shows_braille(pane_->screen()); }, 30s)) << pane_->screen();
    pane_->keys({"Escape"});
    expect_shell_back_with(0);
}

// How to quit, said without covering the picture: on the line under it
// where the picture leaves one, else in the terminal's title, which is
// given back as it was.
TEST_F(RealTerminal, SaysEscQuitsUnderThePictureOrInTheTitle) {
    const std::string title_before = pane_->query("#{pane_title}");
    start_program("--display=terminal", "export TERM=xterm-256color; ");
    // 160x50 is all picture.
    ASSERT_TRUE(wait_until(
        [&] { return pane_->query("#{pane_title}") == "Linetrail - Esc quits, Shift+F12 records"; }, 30s))
        << pane_->query("#{pane_title}");
    EXPECT_FALSE(contains(pane_->screen(), "Esc quits"));
    // 100x50 leaves lines under it.
    pane_->resize(100, 50);
    std::vector<std::string> lines;
    ASSERT_TRUE(wait_until(
        [&] {
            lines.clear();
            const std::string now = pane_->screen();
            std::istringstream screen(now);
            for (std::string line; std::getline(screen, line);) lines.push_back(line);
            return contains(last_line(now), "Esc quits");
        },
        30s))
        << pane_->screen();
    // 100 columns give the picture 200 dots across, so 125 down: 32 rows
    // from row 9, and the hint on row 41.
    std::size_t hint = 0;
    while (hint < lines.size() && !contains(lines[hint], "Esc quits")) ++hint;
    EXPECT_EQ(hint, 41u) << pane_->screen();
    for (std::size_t row = hint; row < lines.size(); ++row) EXPECT_FALSE(shows_braille(lines[row])) << row;
    EXPECT_TRUE(wait_until([&] { return pane_->query("#{pane_title}") == title_before; }, 30s))
        << "the title stayed " << pane_->query("#{pane_title}");
    pane_->resize(160, 50);
    ASSERT_TRUE(wait_until(
        [&] { return pane_->query("#{pane_title}") == "Linetrail - Esc quits, Shift+F12 records"; }, 30s));
    pane_->keys({"Escape"});
    expect_shell_back_with(0);
    EXPECT_EQ(pane_->query("#{pane_title}"), title_before) << "the title was not given back";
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

// The pane's lines up to the last that is not empty.
std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream in(screen);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
    return lines;
}

// Each signal whose default action ends the process, sent while the picture
// is shown: the terminal comes back as it was (settings, main screen with
// what the shell had written, cursor) and the status still says which signal
// it was. SIGTERM powers the machine off; the others end it as they would.
// SIGXFSZ is the one the program ignores, so that a write past a file-size
// limit fails with a reason instead of ending the run: it leaves the run going
// until Esc.
struct FatalSignalCase {
    const char* name;
    int signal_number;
    bool ignored = false;
};

void PrintTo(const FatalSignalCase& c, std::ostream* out) {
    *out << c.name;
}

class FatalSignalInTerminal : public RealTerminal, public testing::WithParamInterface<FatalSignalCase> {};

TEST_P(FatalSignalInTerminal, GivesTheTerminalAndScreenBackAndEndsWith128PlusTheSignal) {
    const std::vector<std::string> shell_lines = lines_of(pane_->screen());
    start_program("--display=terminal");
    ASSERT_EQ(::kill(pid_, GetParam().signal_number), 0);
    if (GetParam().ignored) {
        pane_->keys({"Escape"});
        expect_shell_back_with(0);
    } else {
        expect_shell_back_with(128 + GetParam().signal_number);
    }
    // The shell's screen as it was, with the program's line and what the
    // shell wrote after it below.
    const std::vector<std::string> now = lines_of(pane_->screen());
    ASSERT_GE(now.size(), shell_lines.size()) << pane_->screen();
    for (std::size_t i = 0; i + 1 < shell_lines.size(); ++i)
        EXPECT_EQ(now[i], shell_lines[i]) << "line " << i;
    EXPECT_EQ(now[shell_lines.size() - 1].rfind(std::string(kPrompt) + " sh -c ", 0), 0u) << pane_->screen();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, FatalSignalInTerminal,
    testing::Values(FatalSignalCase{"Pipe", SIGPIPE}, FatalSignalCase{"User1", SIGUSR1},
                    FatalSignalCase{"Alarm", SIGALRM}, FatalSignalCase{"FileSizeLimitIgnored", SIGXFSZ, true},
                    FatalSignalCase{"CpuTimeLimit", SIGXCPU}, FatalSignalCase{"Terminate", SIGTERM},
                    FatalSignalCase{"User2", SIGUSR2}, FatalSignalCase{"Quit", SIGQUIT},
                    FatalSignalCase{"FirstRealTime", SIGRTMIN}),
    [](const testing::TestParamInfo<FatalSignalCase>& info) { return std::string(info.param.name); });

// Opening a FIFO for writing waits until someone reads it. That wait comes
// before the terminal is taken, so the terminal is never left taken, and a
// SIGTERM meanwhile ends the run (or the FIFO is refused at once).
TEST_F(RealTerminal, TraceToAFifoWithNoReaderStillEndsOnSigtermWithTheTerminalGivenBack) {
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    type_program_line("--display=terminal --trace=" + file("fifo"));
    // Waiting, as the program (not the shell it replaced), or already refused.
    const std::string stat_file = "/proc/" + std::to_string(pid_) + "/stat";
    const std::string name_file = "/proc/" + std::to_string(pid_) + "/comm";
    wait_until(
        [&] {
            const std::string stat = read_file(stat_file);
            const std::size_t state = stat.rfind(") ");
            return stat.empty() || (read_file(name_file) == "linetrail\n" && state != std::string::npos &&
                                    stat[state + 2] == 'S');
        },
        30s);
    ::kill(pid_, SIGTERM);
    const std::optional<int> status = shown_status();
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM:\n" << pane_->screen();
    EXPECT_TRUE(*status == 128 + SIGTERM || *status == 2) << "status " << *status;
    expect_shell_back_with(*status);
}

// Under nohup (SIGHUP ignored when it starts) a hang-up does not end it.
TEST_F(RealTerminal, SighupIgnoredAtStartStaysIgnored) {
    start_program("--display=terminal", "trap \"\" HUP; ");
    ASSERT_EQ(::kill(pid_, SIGHUP), 0);
    // Still drawing after it: the picture changes.
    const std::string after_hangup = pane_->screen();
    ASSERT_TRUE(wait_until([&] { return pane_->screen() != after_hangup; }, 30s));
    EXPECT_TRUE(shows_braille(pane_->screen()));
    EXPECT_EQ(::kill(pid_, 0), 0) << "ended by the ignored SIGHUP";
    pane_->keys({"Escape"});
    expect_shell_back_with(0);
}

// A terminal that cannot show the picture is refused before it is touched:
// one line on standard error, status 2, nothing sent to the terminal.
struct UnusableTerminalCase {
    const char* name;
    std::string environment;
    std::string arguments;
    std::string error;
};

void PrintTo(const UnusableTerminalCase& c, std::ostream* out) {
    *out << c.name;
}

class UnusableTerminal : public RealTerminal, public testing::WithParamInterface<UnusableTerminalCase> {};

TEST_P(UnusableTerminal, IsRefusedWithOneLineAndStatus2) {
    const UnusableTerminalCase& c = GetParam();
    pane_->type_line("env " + c.environment + " " + LINETRAIL_BINARY + " " + c.arguments + " 2> " +
                     file("errors") + "; echo status=$?; stty -g > " + file("after"));
    const std::optional<int> status = shown_status();
    ASSERT_TRUE(status.has_value()) << pane_->screen();
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(read_file(file("errors")), c.error + "\n");
    expect_shell_back_with(2);
    // Between the command and the shell's next prompt there is only the
    // shell's own line: the program wrote nothing.
    const std::vector<std::string> lines = lines_of(pane_->screen());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "status=2") << pane_->screen();
}

INSTANTIATE_TEST_SUITE_P(
    Types, UnusableTerminal,
    testing::Values(
        UnusableTerminalCase{
            "Dumb", "TERM=dumb", "--display=terminal",
            "linetrail: --display=terminal: TERM=dumb cannot move the cursor, so it cannot show "
            "the picture"},
        UnusableTerminalCase{"Unknown", "TERM=no-such-terminal", "--display=terminal",
                             "linetrail: --display=terminal: TERM=no-such-terminal is a terminal type this "
                             "system does not know"},
        UnusableTerminalCase{
            "Unset", "-u TERM", "--display=terminal",
            "linetrail: --display=terminal: TERM is not set, so the terminal's type is unknown"},
        UnusableTerminalCase{"DumbWithTheDisplayLeftToChoose", "-u DISPLAY -u WAYLAND_DISPLAY TERM=dumb", "",
                             "linetrail: no display available (no graphical display, and "
                             "TERM=dumb cannot move the cursor, so it cannot show the picture); without one, "
                             "try: linetrail --display=none --stop-after=3000 --snapshot=linetrail.png"}),
    [](const testing::TestParamInfo<UnusableTerminalCase>& info) { return std::string(info.param.name); });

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
    // One step a second: the screen F12 saves stays up long enough to be
    // told which step it is.
    const auto started = std::chrono::steady_clock::now();
    start_program("--display=terminal --clock=00:00:37 --speed=1 --trace=" + file("trace") + " 2>" +
                  file("errors"));
    pane_->keys({"F12"});
    std::string name;
    ASSERT_TRUE(wait_until([&] { return !(name = screenshot_in(pictures)).empty(); }, 30s))
        << "no screenshot";
    const int steps_run = steps_by(started, 1);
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

    // What the terminal showed then: the screen of one step of the same run.
    const ShownStep shown = step_shown(pictures + "/" + name, {"--clock=00:00:37"}, steps_run);
    EXPECT_TRUE(shown.step) << shown.problem;
}

// The newest "linetrail-*" file ending in `extension` in `folder`, or empty.
std::string newest_in(const std::string& folder, const std::string& extension) {
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("linetrail-") && name.ends_with(extension)) found = name;
    }
    return found;
}

class RealTerminalRecording : public RealTerminal {
  protected:
    void SetUp() override {
        RealTerminal::SetUp();
        if (IsSkipped()) return;
        pictures_ = file("Pictures");
        std::filesystem::create_directories(pictures_);
        std::filesystem::create_directories(file("config"));
        std::ofstream(file("config/user-dirs.dirs")) << "XDG_PICTURES_DIR=\"" << pictures_ << "\"\n";
        pane_->type_line("export XDG_CONFIG_HOME=" + file("config"));
    }

    // Starts the run, all picture (so lines go to the title), and Shift+F12
    // there: once the title has told where the file goes and says it
    // records, frames have been taken.
    void start_recording(const std::string& arguments) {
        started_ = std::chrono::steady_clock::now();
        start_program("--display=terminal --clock=00:00:37 " + arguments + " 2>" + file("errors"),
                      "export TERM=xterm-256color; ");
        ASSERT_TRUE(wait_until([&] { return pane_->query("#{pane_title}") == kTitle; }, 30s))
            << pane_->query("#{pane_title}");
        pane_->keys({"S-F12"});
        ASSERT_TRUE(wait_until(
            [&] { return pane_->query("#{pane_title}").starts_with("linetrail: recording to " + pictures_); },
            30s))
            << pane_->query("#{pane_title}");
        ASSERT_TRUE(wait_until([&] { return pane_->query("#{pane_title}") == kRecordingTitle; }, 30s))
            << pane_->query("#{pane_title}");
    }

    // The recording `name` holds consecutive frames of the run, some hundreds of steps apart.
    void expect_frames_of_the_run(const std::string& name) {
        std::string problem;
        const auto steps = recorded_steps(pictures_ + "/" + name, test_support::steps_by(started_, 300),
                                          "00:00:37", problem);
        ASSERT_TRUE(steps) << problem;
        EXPECT_GT(steps->last - steps->first, 300) << steps->first << " to " << steps->last;
    }

    static constexpr const char* kTitle = "Linetrail - Esc quits, Shift+F12 records";
    static constexpr const char* kRecordingTitle = "Linetrail - recording, Shift+F12 stops - Esc quits";
    std::string pictures_;
    std::chrono::steady_clock::time_point started_;
};

TEST_F(RealTerminalRecording, ShiftF12RecordsUntilPressedAgainAndSaysWhereInTheTitle) {
    start_recording("--record-format=webp");
    pane_->keys({"S-F12"});
    std::string name;
    ASSERT_TRUE(wait_until([&] { return !(name = newest_in(pictures_, ".webp")).empty(); }, 30s))
        << "no recording";
    ASSERT_TRUE(wait_until(
        [&] {
            return pane_->query("#{pane_title}") == "linetrail: recording saved as " + pictures_ + "/" + name;
        },
        30s))
        << pane_->query("#{pane_title}");
    ASSERT_TRUE(wait_until([&] { return pane_->query("#{pane_title}") == kTitle; }, 30s))
        << pane_->query("#{pane_title}");
    pane_->keys({"Escape"});
    expect_shell_back_with(0);
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(linetrail-\d{8}-\d{6}\.webp)"))) << name;
    const std::string path = pictures_ + "/" + name;
    EXPECT_EQ(read_file(file("errors")), "linetrail: recording to " + path +
                                             " (Shift+F12 stops)\nlinetrail: recording saved as " + path +
                                             "\n");
    expect_frames_of_the_run(name);
}

TEST_F(RealTerminalRecording, ARecordingGoingOnIsFinishedWhenAStopSignalEndsTheRun) {
    start_recording("");
    ASSERT_EQ(::kill(pid_, SIGTERM), 0);
    expect_shell_back_with(128 + SIGTERM);
    const std::string name = newest_in(pictures_, ".gif");
    ASSERT_FALSE(name.empty()) << "no recording";
    const std::string path = pictures_ + "/" + name;
    EXPECT_EQ(read_file(file("errors")), "linetrail: recording to " + path +
                                             " (Shift+F12 stops)\nlinetrail: recording saved as " + path +
                                             "\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures_), {}), 1)
        << "a temporary left behind";
    expect_frames_of_the_run(name);
}

TEST_F(RealTerminal, ARecordingMadeInTheTerminalIsTheHeadlessOneByteForByte) {
    // Five paced seconds: start_program must see the picture while it is
    // still up, which two seconds did not leave room for on a busy machine.
    start_program("--display=terminal --clock=00:00:37 --stop-after=1500 --record=" + file("terminal.gif"));
    expect_shell_back_with(0);
    const RunResult headless = run_linetrail(
        {"--display=none", "--clock=00:00:37", "--stop-after=1500", "--record=" + file("headless.gif")});
    ASSERT_TRUE(headless.finished);
    ASSERT_EQ(headless.exit_status, 0) << headless.err;
    const std::string recorded = read_file(file("terminal.gif"));
    EXPECT_GT(recorded.size(), 1000u);
    EXPECT_TRUE(recorded == read_file(file("headless.gif"))) << "the two recordings differ";
}

TEST_F(RealTerminal, ALongHeadlessRunShowsItsProgressOnStandardErrorAndClearsItAtTheEnd) {
    // Paced, so it lasts five seconds in any build: the line shows after
    // half a second, and a loaded machine can be slow to look at the pane.
    pane_->type_line(std::string(LINETRAIL_BINARY) +
                     " --display=none --clock=00:00:37 --speed=20000 --stop-after=100000; echo status=$?");
    std::string shown;
    ASSERT_TRUE(wait_until(
        [&] {
            shown = pane_->screen();
            return contains(shown, "steps/s") && contains(shown, " left");
        },
        60s, 20ms))
        << pane_->screen();
    EXPECT_TRUE(contains(shown, "linetrail: [")) << shown;
    EXPECT_TRUE(contains(shown, " of 100,000 steps")) << shown;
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
    EXPECT_EQ(run.err.rfind("linetrail: no display available (", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace linetrail::test_support
