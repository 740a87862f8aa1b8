// The program in a window of its own must not keep the desktop awake: the X
// server's own screensaver still comes on while it runs.
#include <gtest/gtest.h>

#include "child_process.h"
#include "linetrail_binary.h"
#include "picture_checks.h"
#include "wait_until.h"
#include "window_title.h"
#include "x_server.h"

// After the tests' own headers: the X headers' macros (None, Bool) would
// trip over the test framework's names.
#include <X11/extensions/scrnsaver.h>

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

bool screensaver_on(Display* display) {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info == nullptr) return false;
    const bool on =
        XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0 && info->state == ScreenSaverOn;
    XFree(info);
    return on;
}

TEST(DesktopScreensaver, StillComesOnWhileTheWindowRuns) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
        if (!tool_exists(tool)) GTEST_SKIP() << "needs " << tool;
    }
    XServer server;
    ASSERT_FALSE(server.name().empty()) << server.problem();
    Display* const display = server.connection();
    int event_base = 0;
    int error_base = 0;
    if (!XScreenSaverQueryExtension(display, &event_base, &error_base)) {
        GTEST_SKIP() << "the X server has no screen saver extension";
    }
    ChildProcess program(linetrail_command({"--display=window"}), on_the_display(server.name()));
    // Its title is there as soon as the window is made; a line drawn in it
    // means the run is going, with whatever SDL does to the screensaver done.
    ASSERT_TRUE(wait_until(
        [&] {
            const auto found =
                x_tool_output(server.name(), {"xdotool", "search", "--name", kWindowTitlePattern});
            if (!found || found->empty()) return false;
            const auto shot = screenshot(server.name(), found->substr(0, found->find('\n')));
            return shot && !lit_box(*shot).empty();
        },
        30s, 100ms))
        << "no window titled linetrail showed the animation";

    // Idle from now, and a screensaver due after a second of it.
    XSetScreenSaver(display, 1, 0, DontPreferBlanking, AllowExposures);
    XResetScreenSaver(display);
    XSync(display, False);
    EXPECT_TRUE(wait_until([&] { return screensaver_on(display); }, 30s, 100ms))
        << "the X server's screensaver never came on while the window ran";
    EXPECT_FALSE(program.wait_for(0ms).has_value()) << "the window ended by itself";
}

}  // namespace
}  // namespace linetrail::test_support
