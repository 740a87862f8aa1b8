// Screensaver mode against a real X server: the program draws into a window
// the test made, as a settings dialog's preview or the daemon's window,
// follows its size, leaves its keys and pointer alone, and ends quietly.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "child_process.h"
#include "linetrail_binary.h"
#include "picture_checks.h"
#include "test_name.h"
#include "wait_until.h"
#include "x_display_test.h"
#include "x_server.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

class ForeignWindow : public XDisplayTest<ForeignWindow> {
  public:
    static XDisplayNeeds display_needs() { return {.server = {}, .tools = {"xwd"}}; }
};

// A server of the test's own, to end under the program.
class ForeignWindowServer : public XDisplayTest<ForeignWindowServer> {
  public:
    static XDisplayNeeds display_needs() { return {.server = {}, .tools = {"xwd"}, .server_per_test = true}; }
};

bool shows_lines(const XwdImage& image) {
    return !lit_box(image).empty();
}

TEST_F(ForeignWindow, DrawsTheAnimationIntoTheGivenWindowInItsColours) {
    PlainWindow window(connection(), 640, 480);
    const auto program = start({"--window-id=" + window.id_text(), "--clock=00:00:00"});
    const auto shot = wait_for_picture(window.id_text(), [](const XwdImage& image) {
        return std::find(image.pixels.begin(), image.pixels.end(), kGreen) != image.pixels.end();
    });
    ASSERT_TRUE(shot) << "no green line in the window; the program said: " << program->errors();
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 480);
    EXPECT_EQ(colour_outside_palette(*shot), "");
    EXPECT_TRUE(program->wait_for(0ms) == std::nullopt) << "it ended by itself";
}

TEST_F(ForeignWindow, FollowsTheWindowsSizeAtFourToThreeCentredOnBlack) {
    PlainWindow window(connection(), 640, 480);
    const auto program = start({"--window-id", window.id_text(), "--clock=00:00:37"});
    ASSERT_TRUE(wait_for_picture(window.id_text(), shows_lines)) << program->errors();

    struct Size {
        int width, height;
        LitBox picture;  // where the 4:3 picture goes in it
    };
    for (const Size size : {Size{800, 300, {200, 0, 599, 299}}, Size{200, 600, {0, 225, 199, 374}},
                            Size{1000, 750, {0, 0, 999, 749}}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        window.resize(size.width, size.height);
        const auto shot = wait_for_picture(window.id_text(), [&](const XwdImage& image) {
            const LitBox lit = lit_box(image);
            return image.width == size.width && image.height == size.height && !lit.empty() &&
                   lit.left >= size.picture.left && lit.right <= size.picture.right &&
                   lit.top >= size.picture.top && lit.bottom <= size.picture.bottom;
        });
        ASSERT_TRUE(shot) << "no picture inside the 4:3 place after the resize";
        EXPECT_EQ(colour_outside_palette(*shot), "");
    }
}

TEST_F(ForeignWindow, AsksForNoKeyboardOrPointerEvents) {
    PlainWindow window(connection(), 320, 240);
    const auto program = start({"--window-id=" + window.id_text()});
    ASSERT_TRUE(wait_for_picture(window.id_text(), shows_lines)) << program->errors();
    const long masks = window.all_event_masks();
    EXPECT_NE(masks & StructureNotifyMask, 0) << "it does not follow the window's size and end";
    const long input = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                       PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                       KeymapStateMask;
    EXPECT_EQ(masks & input, 0) << std::hex << "input events asked for: " << (masks & input);
}

TEST_F(ForeignWindow, EndsQuietlyWithStatusZeroWhenTheWindowIsDestroyed) {
    PlainWindow window(connection(), 320, 240);
    const auto program = start({"--window-id=" + window.id_text()});
    ASSERT_TRUE(wait_for_picture(window.id_text(), shows_lines)) << program->errors();
    window.destroy();
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after its window was destroyed";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(program->errors(), "");
}

TEST_F(ForeignWindowServer, EndsQuietlyWithStatusZeroWhenTheXServerGoesAway) {
    PlainWindow window(connection(), 320, 240);
    const auto program = start({"--window-id=" + window.id_text()});
    ASSERT_TRUE(wait_for_picture(window.id_text(), shows_lines)) << program->errors();
    window.forget();
    server().stop();
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after the X server ended";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(program->errors(), "");
}

class StopSignal : public ForeignWindow, public testing::WithParamInterface<int> {};

TEST_P(StopSignal, EndsQuietlyWithStatusZeroAndLeavesTheWindowAlone) {
    PlainWindow window(connection(), 320, 240);
    const auto program = start({"--window-id=" + window.id_text()});
    ASSERT_TRUE(wait_for_picture(window.id_text(), shows_lines)) << program->errors();
    program->send_signal(GetParam());
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(program->errors(), "");
    EXPECT_TRUE(screenshot(window.id_text()).has_value()) << "the window is gone";
}

INSTANTIATE_TEST_SUITE_P(Screensaver, StopSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return test_name(std::string("SIG").append(::sigabbrev_np(info.param)));
                         });

// A server that goes away between two writes makes the next one raise
// SIGPIPE; dying of it would end the run with 141 instead of quietly. The
// signal sent by hand stands for that write: it changes nothing, the
// drawing goes on, and the stop signal after it still ends the run with 0.
// (Pending together, SIGPIPE is delivered before SIGTERM.)
TEST_F(ForeignWindow, ABrokenPipeDoesNotEndIt) {
    PlainWindow window(connection(), 320, 240);
    const auto program = start({"--window-id=" + window.id_text()});
    const auto before = wait_for_picture(window.id_text(), shows_lines);
    ASSERT_TRUE(before) << program->errors();
    program->send_signal(SIGPIPE);
    ASSERT_TRUE(wait_for_picture(window.id_text(), [&](const XwdImage& now) {
        return now.pixels != before->pixels;
    })) << "the picture stopped changing after SIGPIPE";
    program->send_signal(SIGTERM);
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(program->errors(), "");
}

TEST_F(ForeignWindow, RootDrawsIntoTheWindowTheDaemonNames) {
    PlainWindow window(connection(), 400, 300);
    const auto program = start({"--root"}, {{"XSCREENSAVER_WINDOW", std::to_string(window.id())}});
    const auto shot = wait_for_picture(window.id_text(), shows_lines);
    ASSERT_TRUE(shot) << "nothing drawn in XSCREENSAVER_WINDOW; the program said: " << program->errors();
    EXPECT_EQ(colour_outside_palette(*shot), "");
}

struct Refused {
    const char* what;
    std::vector<std::string> arguments;
    Environment environment;  // on top of the test's display
    std::string message_start;
    friend void PrintTo(const Refused& refused, std::ostream* out) { *out << refused.what; }
};

class RefusedWindow : public ForeignWindow, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedWindow, GetsOneLineAndStatusTwoBeforeAnythingRuns) {
    ProcessOptions options = on_the_display(display());
    for (const auto& [name, value] : GetParam().environment) options.added_environment[name] = value;
    const RunResult run = run_to_end(linetrail_command(GetParam().arguments), options);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(GetParam().message_start, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Screensaver, RefusedWindow,
    testing::Values(
        Refused{"window id of no window",
                {"--window-id=0x3fffff0"},
                {},
                "linetrail: --window-id: no window 0x3fffff0"},
        Refused{"daemon window of no window",
                {"--root"},
                {{"XSCREENSAVER_WINDOW", "0x3fffff0"}},
                "linetrail: --root: no window 0x3fffff0"},
        Refused{
            "daemon window that is no number",
            {"--root"},
            {{"XSCREENSAVER_WINDOW", "screensaver"}},
            "linetrail: --root: XSCREENSAVER_WINDOW: expected an X window id (decimal, or hex as 0x...), got "
            "'screensaver'"},
        Refused{"display that is not there",
                {"--root"},
                {{"DISPLAY", ":9876"}},
                "linetrail: --root: cannot open X display :9876"}),
    [](const testing::TestParamInfo<Refused>& info) { return test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::test_support
