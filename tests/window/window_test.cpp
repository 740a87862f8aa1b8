// The real program in a real window, on a virtual X display: what it shows,
// and how it ends (Esc, the close button, SIGTERM).
#include <X11/Xatom.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "child_process.h"
#include "close_request.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "palette_colours.h"
#include "picture_file.h"
#include "png_picture.h"
#include "recorded_steps.h"
#include "scratch_directory.h"
#include "snapshot_steps.h"
#include "test_name.h"
#include "wait_until.h"
#include "window_title.h"
#include "x_display_test.h"
#include "x_server.h"
#include "xwd_image.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

// A desktop with room to spare for the window's first size, 960x720, which
// shrinks on a smaller one. No connection of our own: these tests stop and
// kill the server.
constexpr XServerOptions kDesktop{.width = 1280, .height = 1024, .connect = false};

class RealWindow : public XDisplayTest<RealWindow> {
  public:
    static XDisplayNeeds display_needs() { return {.server = kDesktop, .tools = {"xdotool", "xwd"}}; }
};

bool shows_colour(const XwdImage& image, std::uint32_t colour) {
    for (const std::uint32_t pixel : image.pixels) {
        if (pixel == colour) return true;
    }
    return false;
}

TEST_F(RealWindow, ShowsTheAnimationInItsColoursAndEndsWithEsc) {
    // With the clock at 00:00:00 the first phase draws in green for 161
    // steps, the second in brown.
    const auto program = start({"--display=window", "--clock=00:00:00"});
    const std::string window = wait_for_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail appeared";

    std::optional<XwdImage> shot;
    ASSERT_TRUE(
        wait_until([&] { return (shot = screenshot(window)) && shows_colour(*shot, kGreen); }, 30s, 100ms))
        << "no green line seen";
    EXPECT_EQ(shot->width, 960);
    EXPECT_EQ(shot->height, 720);
    std::set<std::uint32_t> colours(shot->pixels.begin(), shot->pixels.end());
    for (const std::uint32_t colour : colours) {
        EXPECT_TRUE(colour == kBlack || colour == kGreen || colour == kRed || colour == kBrown)
            << "colour " << std::hex << colour << " is not in the palette";
    }
    ASSERT_TRUE(
        wait_until([&] { return (shot = screenshot(window)) && shows_colour(*shot, kBrown); }, 30s, 100ms))
        << "the second phase's brown never came";

    type_into(window, {"Escape"});
    // It ends at its next frame; on a machine busy with other tests that can
    // take well over the moment it normally does. How fast is for benchmarks.
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running 20 seconds after Esc";
    EXPECT_EQ(*status, 0);
}

TEST_F(RealWindow, ClosingTheWindowEndsItWithStatusZero) {
    const auto program = start({"--display=window"});
    const std::string window = wait_for_window();
    ASSERT_FALSE(window.empty());
    std::string problem;
    ASSERT_TRUE(request_window_close(display(), std::stoul(window), problem)) << problem;
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after the close request";
    EXPECT_EQ(*status, 0);
}

TEST_F(RealWindow, SigtermClosesTheWindowAndExitsWith143) {
    const auto program = start({"--display=window"});
    const std::string window = wait_for_window();
    ASSERT_FALSE(window.empty());
    program->send_signal(SIGTERM);
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_EQ(*status, 128 + SIGTERM);
    // The server destroys what a client left once it reads the closed
    // connection, which can come after our own next request.
    EXPECT_TRUE(wait_until(
        [&] {
            const auto found = xdotool({"search", "--name", kWindowTitlePattern});
            return !found || found->empty();
        },
        30s, 100ms))
        << "the window is still there";
}

// A server lost between two writes makes the next one raise SIGPIPE; the
// run must end as a lost server ends it (its files written), not die of
// the signal. Sent by hand it stands for that write; pending together,
// SIGPIPE is delivered before SIGTERM, so 143 shows it changed nothing.
TEST_F(RealWindow, ABrokenPipeDoesNotEndIt) {
    const auto program = start({"--display=window"});
    ASSERT_FALSE(wait_for_drawn_window().empty());
    program->send_signal(SIGPIPE);
    program->send_signal(SIGTERM);
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_EQ(*status, 128 + SIGTERM);
}

// --stretch: in a window far wider than 4:3 the picture reaches where a 4:3
// picture never goes (the bars beside x 200..599 of an 800x300 window).
TEST_F(RealWindow, StretchFillsAWindowOfAnyShape) {
    const auto program = start({"--display=window", "--clock=00:00:37", "--stretch"});
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail showed the animation";
    xdotool({"windowsize", "--sync", window, "800", "300"});
    std::optional<XwdImage> shot;
    const auto lit_in_the_bars = [](const XwdImage& image) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if ((x < 200 || x >= 600) && (image.at(x, y) & 0xFFFFFF) != kBlack) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(wait_until(
        [&] {
            return (shot = screenshot(window)) && shot->width == 800 && shot->height == 300 &&
                   lit_in_the_bars(*shot);
        },
        30s, 100ms))
        << "nothing drawn outside the 4:3 place";
    program->send_signal(SIGTERM);
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 128 + SIGTERM);
}

// The window shows the desktop the program's own icon, the one installed
// in the icon theme, pixel for pixel, rather than the toolkit's.
TEST_F(RealWindow, SetsTheInstalledIconAsItsOwn) {
    const auto program = start({"--display=window"});
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail showed the animation";
    std::string problem;
    const auto expected = read_png(LINETRAIL_ICON_64, &problem);
    ASSERT_TRUE(expected) << problem;

    // A connection of the test's own, for this test alone: the others stop
    // or kill the server under the program.
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(display().c_str()),
                                                                 XCloseDisplay);
    ASSERT_NE(connection, nullptr);
    Display* const display = connection.get();
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, std::stoul(window), XInternAtom(display, "_NET_WM_ICON", False), 0,
                                 1 << 20, False, XA_CARDINAL, &type, &format, &count, &left, &data),
              Success);
    const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    ASSERT_EQ(format, 32) << "no icon set";
    // Xlib hands 32-bit items over as longs (sign-extended where long is
    // wider): width, height, then opaque ARGB pixels.
    const auto* const items = reinterpret_cast<const unsigned long*>(data);
    ASSERT_GE(count, 2u);
    ASSERT_EQ(items[0], static_cast<unsigned long>(expected->width));
    ASSERT_EQ(items[1], static_cast<unsigned long>(expected->height));
    ASSERT_EQ(count, 2 + expected->pixels.size());
    int differ = 0;
    for (std::size_t i = 0; i < expected->pixels.size(); ++i) {
        differ += (items[2 + i] & 0xFFFFFFFFu) != (0xFF000000u | expected->pixels[i]);
    }
    EXPECT_EQ(differ, 0) << "pixels of the window's icon differ from the installed icon's; the first is "
                         << std::hex << items[2] << " for " << expected->pixels[0];
    program->send_signal(SIGTERM);
    ASSERT_TRUE(program->wait_for(20s).has_value());
}

TEST_F(RealWindow, ScaleGivesAFixedWholeMultipleOfTheMonitor) {
    const auto program = start({"--display=window", "--scale=1"});
    const std::string window = wait_for_window();
    ASSERT_FALSE(window.empty());
    std::optional<XwdImage> shot;
    ASSERT_TRUE(
        wait_until([&] { return (shot = screenshot(window)) && shows_colour(*shot, kGreen); }, 30s, 100ms));
    EXPECT_EQ(shot->width, 320);
    EXPECT_EQ(shot->height, 240);
    program->send_signal(SIGINT);
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 128 + SIGINT);
}

TEST_F(RealWindow, F12SavesTheScreenInThePicturesFolderAndSaysWhereInTheTitleForAWhile) {
    ScratchDirectory folders;
    const std::string pictures = folders.file("Pictures");
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(folders.file("config"));
    std::ofstream(folders.file("config/user-dirs.dirs")) << "XDG_PICTURES_DIR=\"" << pictures << "\"\n";
    // One step a second: the screen F12 saves stays up long enough to be
    // told which step it is.
    const auto started = std::chrono::steady_clock::now();
    const auto program = start({"--display=window", "--clock=00:00:37", "--scale=2", "--speed=1"},
                               {{"XDG_CONFIG_HOME", folders.file("config")}});
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail showed the animation";
    type_into(window, {"F12"});

    std::string name;
    ASSERT_TRUE(wait_until(
        [&] {
            for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
                const std::string found = entry.path().filename().string();
                if (found.starts_with("linetrail-") && found.ends_with(".png")) name = found;
            }
            return !name.empty();
        },
        30s, 100ms))
        << "no screenshot";
    const int steps_run = steps_by(started, 1);
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(linetrail-\d{8}-\d{6}\.png)"))) << name;
    const auto title = [&] {
        std::string text = xdotool({"getwindowname", window}).value_or("");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    };
    const std::string said = "linetrail: screenshot saved as " + pictures + "/" + name;
    ASSERT_TRUE(wait_until([&] { return title() == said; }, 30s, 100ms)) << title();
    ASSERT_TRUE(wait_until([&] { return title() == kWindowTitle; }, 30s, 100ms))
        << "the title stayed: " << title();

    const auto shot = summarise_picture(pictures + "/" + name);
    ASSERT_TRUE(shot) << "Pillow could not read the screenshot";
    EXPECT_EQ(shot->width, 640) << "not the 4:3 picture the 640x480 window shows";
    EXPECT_EQ(shot->height, 480) << "not the 4:3 picture the 640x480 window shows";
    // What the window showed then: the screen of one step of the same run.
    const ShownStep shown = step_shown(pictures + "/" + name, {"--clock=00:00:37"}, steps_run);
    EXPECT_TRUE(shown.step) << shown.problem;

    program->send_signal(SIGTERM);
    const auto ended = program->wait_for(20s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 128 + SIGTERM);
}

// `text` as a regular expression that matches it alone.
std::string regex_quoted(const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// Shift+F12 starts a recording where F12 puts its screenshots and says so in
// the title; Shift+F12 again finishes it. Its frames are the run's own.
TEST_F(RealWindow, ShiftF12RecordsInThePicturesFolderUntilPressedAgain) {
    ScratchDirectory folders;
    const std::string pictures = folders.file("Pictures");
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(folders.file("config"));
    std::ofstream(folders.file("config/user-dirs.dirs")) << "XDG_PICTURES_DIR=\"" << pictures << "\"\n";
    const auto started = std::chrono::steady_clock::now();
    const auto program = start({"--display=window", "--clock=00:00:37", "--scale=1"},
                               {{"XDG_CONFIG_HOME", folders.file("config")}});
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail showed the animation";
    const auto title = [&] {
        std::string text = xdotool({"getwindowname", window}).value_or("");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    };
    type_into(window, {"shift+F12"});
    const std::regex recording("linetrail: recording to " + regex_quoted(pictures) +
                               R"(/(linetrail-\d{8}-\d{6}\.gif) \(Shift\+F12 stops\))");
    std::smatch said;
    std::string shown;
    ASSERT_TRUE(wait_until([&] { return std::regex_match(shown = title(), said, recording); }, 30s, 100ms))
        << shown;
    const std::string name = said[1];
    // The title says it records once the line has gone, after a few
    // seconds: by then frames have been taken.
    ASSERT_TRUE(wait_until([&] { return title() == kRecordingWindowTitle; }, 30s, 100ms)) << title();
    EXPECT_FALSE(std::filesystem::exists(pictures + "/" + name)) << "there before it is finished";
    type_into(window, {"shift+F12"});
    ASSERT_TRUE(wait_until(
        [&] { return title() == "linetrail: recording saved as " + pictures + "/" + name; }, 30s, 100ms))
        << title();
    const int most_steps = steps_by(started, 300);
    ASSERT_TRUE(std::filesystem::exists(pictures + "/" + name));
    ASSERT_TRUE(wait_until([&] { return title() == kWindowTitle; }, 30s, 100ms)) << title();
    type_into(window, {"Escape"});
    const auto ended = program->wait_for(20s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 0);
    EXPECT_EQ(program->errors(), "");

    std::string problem;
    const auto steps = recorded_steps(pictures + "/" + name, most_steps, "00:00:37", problem);
    ASSERT_TRUE(steps) << problem;
    // Four seconds of title at 300 steps a second: some hundreds of steps.
    EXPECT_GT(steps->last - steps->first, 300) << steps->first << " to " << steps->last;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
        names.insert(entry.path().filename());
    EXPECT_EQ(names, std::set<std::string>{name}) << "a temporary left behind";
}

// A recording Shift+F12 started is finished when the window is closed, and
// said on standard error.
TEST_F(RealWindow, ARecordingGoingOnIsFinishedWhenTheWindowIsClosed) {
    ScratchDirectory folders;
    const std::string pictures = folders.file("Pictures");
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(folders.file("config"));
    std::ofstream(folders.file("config/user-dirs.dirs")) << "XDG_PICTURES_DIR=\"" << pictures << "\"\n";
    const auto started = std::chrono::steady_clock::now();
    const auto program = start({"--display=window", "--clock=00:00:37", "--scale=1", "--record-format=webp"},
                               {{"XDG_CONFIG_HOME", folders.file("config")}});
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail showed the animation";
    type_into(window, {"shift+F12"});
    const auto title = [&] {
        std::string text = xdotool({"getwindowname", window}).value_or("");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    };
    ASSERT_TRUE(wait_until([&] { return title().starts_with("linetrail: recording to "); }, 30s, 100ms))
        << title();
    ASSERT_TRUE(wait_until([&] { return title() == kRecordingWindowTitle; }, 30s, 100ms)) << title();
    std::string closing;
    ASSERT_TRUE(request_window_close(display(), std::stoul(window), closing)) << closing;
    const auto ended = program->wait_for(30s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 0);
    const int most_steps = steps_by(started, 300);
    std::smatch said;
    const std::string errors = program->errors();
    ASSERT_TRUE(std::regex_match(errors, said,
                                 std::regex("linetrail: recording saved as " + regex_quoted(pictures) +
                                            R"(/(linetrail-\d{8}-\d{6}\.webp)\n)")))
        << errors;
    std::string problem;
    const auto steps = recorded_steps(pictures + "/" + std::string(said[1]), most_steps, "00:00:37", problem);
    ASSERT_TRUE(steps) << problem;
    EXPECT_GT(steps->last, steps->first);
}

TEST_F(RealWindow, ARecordingMadeInTheWindowIsTheHeadlessOneByteForByte) {
    // Frames go by step count and the window runs at 300 steps a second, the
    // pace a headless recording plays back at: the files must be the same.
    ScratchDirectory folder;
    const auto program = start({"--display=window", "--clock=00:00:37", "--stop-after=240",
                                "--record=" + folder.file("window.gif")});
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running after 240 steps";
    EXPECT_EQ(*status, 0) << program->errors();
    const RunResult headless = run_linetrail({"--display=none", "--clock=00:00:37", "--stop-after=240",
                                              "--record=" + folder.file("headless.gif")});
    ASSERT_TRUE(headless.finished);
    ASSERT_EQ(headless.exit_status, 0) << headless.err;
    const std::string recorded = read_file(folder.file("window.gif"));
    EXPECT_GT(recorded.size(), 1000u);
    EXPECT_TRUE(recorded == read_file(folder.file("headless.gif"))) << "the two recordings differ";
}

TEST_F(RealWindow, AutomaticDisplayOpensTheWindowWhenThereIsADesktop) {
    const auto program = start({});
    ASSERT_FALSE(wait_for_window().empty()) << "no window with the display left to choose";
    program->send_signal(SIGTERM);
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 128 + SIGTERM);
}

// The window's pixels as the server holds them are, pixel for pixel, the
// snapshot of one step of the same run at the window's scale: on a server
// that shares memory, where the program puts them itself, and on one that
// does not, where SDL sends them.
template <typename Suite>
class ExactWindow : public XDisplayTest<Suite> {
  protected:
    void expect_window_shows_a_step() {
        const std::vector<std::string> machine{"--clock=00:00:37"};
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::string> arguments{"--display=window", "--scale=2", "--speed=1"};
        arguments.insert(arguments.end(), machine.begin(), machine.end());
        const auto program = this->start(arguments);
        const std::string window = this->wait_for_drawn_window();
        ASSERT_FALSE(window.empty()) << "no window titled linetrail showed the animation";
        // A step's picture, then a later one's, which only what changed
        // since has been put for.
        const std::optional<int> first = exact_step(window, machine, started);
        ASSERT_TRUE(first) << problem_;
        std::optional<int> later;
        ASSERT_TRUE(
            wait_until([&] { return (later = exact_step(window, machine, started)) > first; }, 60s, 100ms))
            << "no later step shown exactly: " << problem_;
        EXPECT_EQ(width_, 640);
        EXPECT_EQ(height_, 480);
        program->send_signal(SIGTERM);
        const auto ended = program->wait_for(20s);
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(*ended, 128 + SIGTERM);
    }

  private:
    // The step whose snapshot the window shows. A shot taken while a frame
    // is being put may hold two steps; one of the next ones will not.
    std::optional<int> exact_step(const std::string& window, const std::vector<std::string>& machine,
                                  std::chrono::steady_clock::time_point started) {
        ShownStep shown{std::nullopt, "no screenshot of the window"};
        wait_until(
            [&] {
                const auto shot = this->screenshot(window);
                if (!shot) return false;
                Picture picture{shot->width, shot->height, 8, 2, {}};
                for (const std::uint32_t pixel : shot->pixels) picture.pixels.push_back(pixel & 0xFFFFFF);
                width_ = picture.width;
                height_ = picture.height;
                shown = step_shown(picture, machine, steps_by(started, 1));
                return shown.step.has_value();
            },
            30s, 100ms);
        problem_ = shown.problem;
        return shown.step;
    }

    std::string problem_;
    int width_ = 0;
    int height_ = 0;
};

class SharedMemoryWindow : public ExactWindow<SharedMemoryWindow> {
  public:
    static XDisplayNeeds display_needs() { return {.server = kDesktop, .tools = {"xdotool", "xwd"}}; }
};

class SocketOnlyWindow : public ExactWindow<SocketOnlyWindow> {
  public:
    static XDisplayNeeds display_needs() {
        XServerOptions server = kDesktop;
        server.shared_memory = false;
        return {.server = server, .tools = {"xdotool", "xwd"}};
    }
};

TEST_F(SharedMemoryWindow, ShowsExactlyTheSnapshotOfAStep) {
    expect_window_shows_a_step();
}

TEST_F(SocketOnlyWindow, ShowsExactlyTheSnapshotOfAStep) {
    expect_window_shows_a_step();
}

// An X server of each test's own, which it may stop or kill, and the
// program run on it with its standard error kept in a file.
class OwnXServer : public XDisplayTest<OwnXServer> {
  public:
    static XDisplayNeeds display_needs() {
        return {.server = kDesktop, .tools = {"xdotool", "xwd"}, .server_per_test = true};
    }

  protected:
    std::string file(const std::string& name) const { return directory_.file(name); }

    // The program, its standard error in the file "errors".
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments) {
        return XDisplayTest::start(arguments, {}, file("errors"));
    }

    // Whether the window came up and drew. Its title is there as soon as it
    // is made, while SDL is still setting it up; a server stopped or killed
    // then fails the start, not the run these tests are about. A line drawn
    // means the run is going.
    bool window_shown() { return !wait_for_drawn_window().empty(); }

    ScratchDirectory directory_;
};

// A server that accepts the connection but never answers (stopped) is given
// up on after a few seconds, with one line and status 2; left to choose, the
// program moves on to the terminal (here there is none either).
struct SilentServerCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string error_start;  // ":N" stands for the display's name
};

void PrintTo(const SilentServerCase& c, std::ostream* out) {
    *out << c.name;
}

class SilentXServer : public OwnXServer, public testing::WithParamInterface<SilentServerCase> {};

TEST_P(SilentXServer, IsGivenUpOnWithOneLineAndStatus2) {
    server().process()->send_signal(SIGSTOP);
    const auto program = start(GetParam().arguments);
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still waiting on the stopped server";
    EXPECT_EQ(*status, 2);
    std::string expected = GetParam().error_start;
    if (const auto at = expected.find(":N"); at != std::string::npos) expected.replace(at, 2, display());
    const std::string errors = read_file(file("errors"));
    EXPECT_EQ(errors.rfind(expected, 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, SilentXServer,
    testing::Values(SilentServerCase{"Window",
                                     {"--display=window"},
                                     "linetrail: cannot open a window on display :N: the X server does not "
                                     "answer"},
                    SilentServerCase{"Screensaver",
                                     {"--root"},
                                     "linetrail: --root: cannot open X display :N: the X server does not "
                                     "answer"},
                    SilentServerCase{"LeftToChoose",
                                     {},
                                     "linetrail: no display available (no graphical "
                                     "display, and standard input and output are not a terminal)"}),
    [](const testing::TestParamInfo<SilentServerCase>& info) { return std::string(info.param.name); });

// The server killed under a running window: powered off as on a hang-up,
// the snapshot written, one line, status 128+1.
TEST_F(OwnXServer, ALostServerPowersOffAsAHangUpDoesAndWritesTheSnapshot) {
    const auto program = start({"--display=window", "--snapshot=" + file("end.png")});
    ASSERT_TRUE(window_shown()) << "no window titled linetrail showed the animation";
    server().process()->send_signal(SIGKILL);
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running with its server gone";
    EXPECT_EQ(*status, 128 + SIGHUP);
    EXPECT_EQ(read_file(file("end.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(read_file(file("errors")), "linetrail: lost the connection to display " + display() + "\n");
}

// A server that stops answering mid-run leaves the program waiting inside
// Xlib; SIGTERM still ends it at once.
TEST_F(OwnXServer, SigtermEndsARunWhoseServerStoppedAnswering) {
    const auto program = start({"--display=window"});
    ASSERT_TRUE(window_shown()) << "no window titled linetrail showed the animation";
    server().process()->send_signal(SIGSTOP);
    program->send_signal(SIGTERM);
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_EQ(*status, 128 + SIGTERM);
}

TEST(NoDesktop, AWindowOnADisplayThatIsNotThereIsRefusedWithOneLineAndStatus2) {
    const RunResult run = run_to_end(linetrail_command({"--display=window"}), on_the_display(":9876"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("linetrail: cannot open a window on display :9876: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// DISPLAY is shown back in the message as the user set it, but on one line
// and with no control character reaching the terminal.
struct EscapedDisplayCase {
    const char* what;
    std::string display;
    std::vector<std::string> arguments;
    std::string error_start;
    friend void PrintTo(const EscapedDisplayCase& c, std::ostream* out) { *out << c.what; }
};

class EscapedDisplay : public testing::TestWithParam<EscapedDisplayCase> {};

TEST_P(EscapedDisplay, IsShownOnOneLineWithItsControlCharactersWrittenOut) {
    const RunResult run =
        run_to_end(linetrail_command(GetParam().arguments), on_the_display(GetParam().display));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err.rfind(GetParam().error_start, 0), 0u) << run.err;
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(std::count_if(run.err.begin(), run.err.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n'; }),
              0)
        << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    NoDesktop, EscapedDisplay,
    testing::Values(EscapedDisplayCase{"window on a display named with a colour command",
                                       "\x1b[31mred",
                                       {"--display=window"},
                                       "linetrail: cannot open a window on display \\e[31mred: "},
                    EscapedDisplayCase{"window on a display named with a new line",
                                       "12\n",
                                       {"--display=window"},
                                       "linetrail: cannot open a window on display 12\\n: "},
                    EscapedDisplayCase{"screensaver on a display named with a colour command",
                                       "\x1b[31mred",
                                       {"--root"},
                                       "linetrail: --root: cannot open X display \\e[31mred\n"},
                    EscapedDisplayCase{"screensaver on a display named with a new line",
                                       "12\n",
                                       {"--root"},
                                       "linetrail: --root: cannot open X display 12\\n\n"}),
    [](const testing::TestParamInfo<EscapedDisplayCase>& info) { return test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::test_support
