// Full screen as a desktop shows it: under a window manager, which is what
// acts on a window's wish to cover the screen (a bare X server leaves it as
// it was). `--fullscreen` starts the window over the whole screen, and F11
// or Alt+Enter take it back and set it again.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <ostream>
#include <string>

#include "child_process.h"
#include "scratch_directory.h"
#include "test_name.h"
#include "wait_until.h"
#include "window_title.h"
#include "x_display_test.h"
#include "x_server.h"

// After the tests' own headers: the X headers' macros (None, Bool) would
// trip over the test framework's names.
#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// The first value of a window's property of `type`, when it has one.
std::optional<unsigned long> first_value(Display* display, Window window, const char* property, Atom type) {
    Atom actual_type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int read = XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1, False,
                                        type, &actual_type, &format, &count, &left, &data);
    std::optional<unsigned long> value;
    if (read == Success && actual_type == type && format == 32 && count == 1)
        value = reinterpret_cast<unsigned long*>(data)[0];
    if (data != nullptr) XFree(data);
    return value;
}

// A window manager has taken the screen once the root window names its
// check window and that window names itself.
bool window_manager_running(Display* display) {
    const auto check =
        first_value(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return check && first_value(display, *check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
}

struct WindowState {
    bool fullscreen = false;                       // _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN
    int left = 0, top = 0, width = 0, height = 0;  // on the screen
};

std::ostream& operator<<(std::ostream& out, const WindowState& state) {
    return out << (state.fullscreen ? "full screen, " : "not full screen, ") << state.width << "x"
               << state.height << " at " << state.left << "," << state.top;
}

WindowState state_of(Display* display, Window window) {
    WindowState state;
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &left, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            state.fullscreen = state.fullscreen || atoms[i] == fullscreen;
    }
    if (data != nullptr) XFree(data);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &state.left, &state.top, &child);
    state.width = attributes.width;
    state.height = attributes.height;
    return state;
}

bool covers_the_screen(const WindowState& state) {
    return state.fullscreen && state.left == 0 && state.top == 0 && state.width == kScreenWidth &&
           state.height == kScreenHeight;
}

// The window's own size, 960x720 on this desktop, wherever the window
// manager placed it.
bool windowed(const WindowState& state) {
    return !state.fullscreen && state.width == 960 && state.height == 720;
}

struct ToggleCase {
    const char* name;
    bool start_full_screen;
    const char* key;  // as xdotool names it
};

void PrintTo(const ToggleCase& c, std::ostream* out) {
    *out << c.name;
}

// A server and a window manager of each test's own: a window manager keeps
// what it knows of a window past the window's client.
class FullScreen : public XDisplayTest<FullScreen>, public testing::WithParamInterface<ToggleCase> {
  public:
    static XDisplayNeeds display_needs() {
        return {.server = {.width = kScreenWidth, .height = kScreenHeight, .connect = true},
                .tools = {"xdotool", "xwd", "openbox"},
                .server_per_test = true};
    }

  protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Its settings and files of its own, none of the user's.
        ProcessOptions options = on_the_display(display());
        options.added_environment["HOME"] = home_.path().string();
        options.added_environment["XDG_CONFIG_HOME"] = home_.file("config");
        options.log_file = home_.file("openbox.log");
        window_manager_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, options);
        ASSERT_TRUE(wait_until([&] { return window_manager_running(connection()); }, kXWait))
            << "openbox did not take the screen";
        // It names itself before it has finished starting, and a window
        // mapped meanwhile is never shown: a window of ours shown means it
        // is done. Each try gets a while, then a new window.
        ASSERT_TRUE(wait_until(
            [&] {
                PlainWindow probe(connection(), 100, 100);
                return wait_until([&] { return shown(probe.id()); }, 2s);
            },
            kXWait))
            << "openbox did not show a window";
    }
    bool shown(Window window) const {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(connection(), window, &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }

    void TearDown() override {
        if (program_) program_->terminate();
        if (window_manager_) window_manager_->terminate();
        XDisplayTest::TearDown();
    }

    // Waits for the window's state to satisfy `wanted`; the last state seen.
    testing::AssertionResult becomes(Window window, bool (*wanted)(const WindowState&), const char* what) {
        WindowState state;
        if (wait_until([&] { return wanted(state = state_of(connection(), window)); }, kXWait, 100ms))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "never " << what << "; the window is " << state;
    }

    ScratchDirectory home_;
    std::unique_ptr<ChildProcess> window_manager_;
    std::unique_ptr<ChildProcess> program_;
};

TEST_P(FullScreen, TheKeyTakesItBackAndSetsItAgain) {
    const ToggleCase& c = GetParam();
    std::vector<std::string> arguments{"--display=window"};
    if (c.start_full_screen) arguments.push_back("--fullscreen");
    program_ = start(arguments);
    const std::string id = wait_for_drawn_window();
    ASSERT_FALSE(id.empty()) << "no window of the program showed the animation; windows so titled: "
                             << xdotool({"search", "--name", kWindowTitlePattern}).value_or("none")
                             << "; the program " << (program_->poll() ? "ended" : "runs")
                             << ", saying: " << program_->errors();
    const Window window = std::stoul(id);

    auto(*const first)(const WindowState&)->bool = c.start_full_screen ? covers_the_screen : windowed;
    auto(*const second)(const WindowState&)->bool = c.start_full_screen ? windowed : covers_the_screen;
    const char* first_name = c.start_full_screen ? "covered the screen" : "had the window's size";
    const char* second_name = c.start_full_screen ? "had the window's size" : "covered the screen";
    ASSERT_TRUE(becomes(window, first, first_name)) << "at the start";
    type_into(id, {c.key});
    ASSERT_TRUE(becomes(window, second, second_name)) << "after " << c.key;
    type_into(id, {c.key});
    ASSERT_TRUE(becomes(window, first, first_name)) << "after " << c.key << " again";

    EXPECT_FALSE(program_->poll().has_value()) << "the run ended";
    program_->send_signal(SIGTERM);
    const auto status = program_->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_EQ(*status, 128 + SIGTERM);
}

// Whether the X server draws a pointer now: the cursor image it shows has a
// pixel that is not wholly transparent. (A hidden SDL pointer is a blank
// cursor over the window, which XFixes reports as the cursor shown.)
bool pointer_drawn(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr) return false;
    bool drawn = false;
    for (int i = 0; i < image->width * image->height; ++i) drawn = drawn || (image->pixels[i] >> 24) != 0;
    XFree(image);
    return drawn;
}

class FullScreenPointer : public FullScreen {
  protected:
    void SetUp() override {
        FullScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        int event_base = 0;
        int error_base = 0;
        int major = 5;
        int minor = 0;
        if (!XFixesQueryExtension(connection(), &event_base, &error_base) ||
            !XFixesQueryVersion(connection(), &major, &minor))
            GTEST_SKIP() << "the X server has no XFixes, which tells what pointer it draws";
    }
    // Moves the pointer to `x`, `y` on the screen, as a mouse does.
    void move_pointer(int x, int y) {
        ASSERT_TRUE(xdotool({"mousemove", std::to_string(x), std::to_string(y)})) << "xdotool mousemove";
    }
    testing::AssertionResult pointer_becomes(bool drawn, const char* when) {
        if (wait_until([&] { return pointer_drawn(connection()) == drawn; }, kXWait, 50ms))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the pointer was never " << (drawn ? "drawn " : "hidden ") << when;
    }
};

TEST_F(FullScreenPointer, HidesOverTheFullScreenPictureAndShowsAgainWhenTheMouseMoves) {
    move_pointer(kScreenWidth / 2, kScreenHeight / 2);
    ASSERT_TRUE(pointer_drawn(connection())) << "the bare desktop's pointer";
    program_ = start({"--display=window", "--fullscreen"});
    const std::string id = wait_for_drawn_window();
    ASSERT_FALSE(id.empty()) << "no window of the program showed the animation; the program says: "
                             << program_->errors();
    const Window window = std::stoul(id);
    ASSERT_TRUE(becomes(window, covers_the_screen, "covered the screen"));
    ASSERT_TRUE(pointer_becomes(false, "over the full-screen picture"));

    move_pointer(kScreenWidth / 3, kScreenHeight / 3);
    ASSERT_TRUE(pointer_becomes(true, "when the mouse moved"));
    // After a pause of the mouse it goes again, by itself.
    ASSERT_TRUE(pointer_becomes(false, "once the mouse was still"));
    move_pointer(kScreenWidth / 2, kScreenHeight / 2);
    ASSERT_TRUE(pointer_becomes(true, "when the mouse moved again"));

    // Out of full screen it is the desktop's pointer over the window.
    type_into(id, {"F11"});
    ASSERT_TRUE(becomes(window, windowed, "had the window's size"));
    const WindowState state = state_of(connection(), window);
    move_pointer(state.left + state.width / 2, state.top + state.height / 2);
    ASSERT_TRUE(pointer_becomes(true, "over the window"));

    EXPECT_FALSE(program_->poll().has_value()) << "the run ended";
    program_->send_signal(SIGTERM);
    EXPECT_TRUE(program_->wait_for(20s).has_value()) << "still running after SIGTERM";
}

INSTANTIATE_TEST_SUITE_P(Window, FullScreen,
                         testing::Values(ToggleCase{"F11 from --fullscreen", true, "F11"},
                                         ToggleCase{"Alt+Enter from --fullscreen", true, "alt+Return"},
                                         ToggleCase{"F11 from a window", false, "F11"},
                                         ToggleCase{"Alt+Enter from a window", false, "alt+Return"}),
                         [](const testing::TestParamInfo<ToggleCase>& info) {
                             return test_name(info.param.name);
                         });

}  // namespace
}  // namespace linetrail::test_support
