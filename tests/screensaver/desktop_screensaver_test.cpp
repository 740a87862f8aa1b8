// The program in a window of its own must not keep the desktop awake: the X
// server's own screensaver still comes on while it runs.
#include <gtest/gtest.h>

#include "child_process.h"
#include "linetrail_binary.h"
#include "picture_checks.h"
#include "wait_until.h"
#include "x_display_test.h"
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

// A server of the test's own: the test sets its screensaver going.
class DesktopScreensaver : public XDisplayTest<DesktopScreensaver> {
  public:
    static XDisplayNeeds display_needs() {
        return {.server = {}, .tools = {"xdotool", "xwd"}, .server_per_test = true};
    }
};

TEST_F(DesktopScreensaver, StillComesOnWhileTheWindowRuns) {
    Display* const display = connection();
    int event_base = 0;
    int error_base = 0;
    if (!XScreenSaverQueryExtension(display, &event_base, &error_base)) {
        GTEST_SKIP() << "the X server has no screen saver extension";
    }
    const auto program = start({"--display=window"});
    // Its title is there as soon as the window is made; a line drawn in it
    // means the run is going, with whatever SDL does to the screensaver done.
    ASSERT_FALSE(wait_for_drawn_window().empty()) << "no window titled linetrail showed the animation";

    // Idle from now, and a screensaver due after a second of it.
    XSetScreenSaver(display, 1, 0, DontPreferBlanking, AllowExposures);
    XResetScreenSaver(display);
    XSync(display, False);
    EXPECT_TRUE(wait_until([&] { return screensaver_on(display); }, 30s, 100ms))
        << "the X server's screensaver never came on while the window ran";
    EXPECT_FALSE(program->wait_for(0ms).has_value()) << "the window ended by itself";
}

}  // namespace
}  // namespace linetrail::test_support
