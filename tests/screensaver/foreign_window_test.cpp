// Screensaver mode against a real X server: the program draws into a window
// the test made, as a settings dialog's preview or the daemon's window,
// follows its size, leaves its keys and pointer alone, and ends quietly.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "child_process.h"
#include "first_line.h"
#include "host/picture/look_drawer.h"
#include "linetrail_binary.h"
#include "picture_checks.h"
#include "picture_file.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "test_name.h"
#include "wait_until.h"
#include "x_display_test.h"
#include "x_server.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

// Leaves server_per_test unset, unlike ForeignWindowServer, so a test on this fixture must not
// stop or freeze the X server. Such a test belongs on ForeignWindowServer. Each test makes its own
// PlainWindow and passes its id to the program.
class ForeignWindow : public XDisplayTest<ForeignWindow> {
  public:
    static XDisplayNeeds display_needs() { return {.server = {}, .tools = {"xwd"}}; }
};

// A server of the test's own, to end under the program.
class ForeignWindowServer : public XDisplayTest<ForeignWindowServer> {
  public:
    // server_per_test is needed because the tests on this fixture stop the server or suspend it
    // with SIGSTOP, which would take the display away from any other test sharing it.
    static XDisplayNeeds display_needs() { return {.server = {}, .tools = {"xwd"}, .server_per_test = true}; }
};

// The usual condition for wait_for_picture: one lit pixel is enough. Tests wait for it before they
// act, so that a signal, a resize or a lost window meets a run that is already drawing and not one
// still starting up.
bool shows_lines(const XwdImage& image) {
    return !lit_box(image).empty();
}

TEST_F(ForeignWindow, DrawsTheAnimationIntoTheGivenWindowInItsColours) {
    PlainWindow window(connection(), 640, 480);
    const auto program = start({"--window-id=" + window.id_text(), "--clock=00:00:00"});
    // Waits for a pixel of exactly kGreen, not just any lit pixel, so the shot checked below is
    // known to hold a line in that colour.
    const auto shot = wait_for_picture(window.id_text(), [](const XwdImage& image) {
        return std::find(image.pixels.begin(), image.pixels.end(), kGreen) != image.pixels.end();
    });
    ASSERT_TRUE(shot) << "no green line in the window; the program said: " << program->errors();
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 480);
    EXPECT_EQ(colour_outside_palette(*shot), "");
    // A wait of 0ms only polls: nullopt means there is no exit status yet, so the program is still
    // running.
    EXPECT_TRUE(program->wait_for(0ms) == std::nullopt) << "it ended by itself";
}

TEST_F(ForeignWindow, FollowsTheWindowsSizeAtFourToThreeCentredOnBlack) {
    PlainWindow window(connection(), 640, 480);
    // The id is a separate word here, while the other tests join it with an equals sign, so both
    // spellings of the option are exercised.
    const auto program = start({"--window-id", window.id_text(), "--clock=00:00:37"});
    ASSERT_TRUE(wait_for_picture(window.id_text(), shows_lines)) << program->errors();

    struct Size {
        int width, height;
        // Inclusive pixel bounds in the order left, top, right, bottom.
        LitBox picture;  // where the 4:3 picture goes in it
    };
    // The expected boxes follow from fitting 4:3 into the window. In 800x300 the height limits:
    // 300*4/3 = 400 columns, with (800-400)/2 = 200 black on each side, so columns 200 to 599. In
    // 200x600 the width limits: 200*3/4 = 150 rows, with (600-150)/2 = 225 above, so rows 225 to
    // 374. 1000x750 is 4:3 already and has no bars.
    for (const Size size : {Size{800, 300, {200, 0, 599, 299}}, Size{200, 600, {0, 225, 199, 374}},
                            Size{1000, 750, {0, 0, 999, 749}}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        window.resize(size.width, size.height);
        // Polls because the first shots after a resize may still show the picture placed for the
        // old size. The lit box only has to lie inside the expected place, not equal it, since the
        // lines drawn at that moment need not reach the picture's edges.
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

// A run that ends at its first step leaves its last picture in the window:
// the snapshot at --snapshot-scale=2 is that picture, pixel for pixel, in a
// window of 640x480.
TEST_F(ForeignWindow, TheSnapshotAtTheWindowsScaleIsWhatTheWindowShows) {
    // 640x480 is what scale 2 gives for the 320x200 mode shown at 4:3: columns double, while 200
    // rows spread over 480. Another window size would fail the size checks below before any pixel
    // is compared.
    PlainWindow window(connection(), 640, 480);
    const ScratchDirectory files;
    const auto program = start({"--window-id=" + window.id_text(), "--clock=00:00:00", "--stop-after=1",
                                "--snapshot=" + files.file("s.png"), "--snapshot-scale=2"});
    // The shot is taken only after the program has ended, so no later frame can come between it
    // and the snapshot. The window belongs to the test's connection and therefore outlives the
    // program.
    const auto status = program->wait_for(30s);
    ASSERT_TRUE(status.has_value()) << "still running after its one step";
    ASSERT_EQ(*status, 0) << program->errors();
    const auto shot = screenshot(window.id_text());
    ASSERT_TRUE(shot);
    std::string problem;
    const auto snapshot = read_png(files.file("s.png"), &problem);
    ASSERT_TRUE(snapshot) << problem;
    ASSERT_EQ(snapshot->width, shot->width);
    ASSERT_EQ(snapshot->height, shot->height);
    ASSERT_FALSE(lit_box(*shot).empty()) << "the window shows no line";
    int differ = 0;
    for (int y = 0; y < shot->height; ++y) {
        // The mask drops the top byte of the X pixel, which carries no colour, leaving 0xRRGGBB to
        // compare with the PNG. Differences are counted so that a mismatch gives one failure with
        // a total, not one for every pixel.
        for (int x = 0; x < shot->width; ++x) differ += (shot->at(x, y) & 0xFFFFFF) != snapshot->at(x, y);
    }
    EXPECT_EQ(differ, 0) << "pixels differ between the window and the snapshot";
}

// --look: the window shows the look drawn from the run's last screen, which
// the snapshot keeps exact, at the mode's own 320x200.
struct SaverLookCase {
    // Also becomes the test's name, through test_name, so it has to differ between cases.
    const char* what;
    host::Look look;
    int width;
    int height;
};

class ForeignWindowLook : public ForeignWindow, public testing::WithParamInterface<SaverLookCase> {};

// Draws the expected frame in the test itself: the snapshot supplies the exact screen,
// draw_look_frame applies the look to it at the window's size, and the result must match the
// window's pixels. This checks that the window shows the same drawing as the shared code, not that
// the look itself is right.
TEST_P(ForeignWindowLook, ShowsTheLookOfTheScreenTheSnapshotKeepsExact) {
    const SaverLookCase& c = GetParam();
    PlainWindow window(connection(), c.width, c.height);
    const ScratchDirectory files;
    const auto program =
        start({"--window-id=" + window.id_text(), "--clock=00:00:00", "--stop-after=1",
               std::string("--look=") + host::look_name(c.look), "--snapshot=" + files.file("s.png")});
    const auto status = program->wait_for(30s);
    ASSERT_TRUE(status.has_value()) << "still running after its steps";
    ASSERT_EQ(*status, 0) << program->errors();
    const auto shot = screenshot(window.id_text());
    ASSERT_TRUE(shot);
    std::string problem;
    const auto snapshot = read_png(files.file("s.png"), &problem);
    ASSERT_TRUE(snapshot) << problem;
    // These sizes must hold before the snapshot is used as a pc::Screen; with a scaled snapshot
    // the look would be drawn from pixels that are not the mode's own.
    ASSERT_EQ(snapshot->width, 320) << "the snapshot is not the mode's own pixels";
    ASSERT_EQ(snapshot->height, 200);
    pc::Screen screen{snapshot->width, snapshot->height, snapshot->pixels};
    // The cast comes first so that the multiplication is done in size_t and not in int.
    std::vector<std::uint32_t> drawn(static_cast<std::size_t>(c.width) * c.height);
    host::draw_look_frame(c.look, screen, host::picture_rect({c.width, c.height}, 0),
                          {drawn.data(), c.width, c.height, c.width, 0});
    // The loop below walks both pictures with one flat index, which is only valid when width and
    // height agree, hence ASSERT and not EXPECT.
    ASSERT_EQ(shot->width, c.width);
    ASSERT_EQ(shot->height, c.height);
    int differ = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) differ += (shot->pixels[i] & 0xFFFFFF) != drawn[i];
    EXPECT_EQ(differ, 0) << "pixels differ between the window and the look of the snapshot";
}

// 960x720 is exactly 4:3 and three times the mode's 320 columns. 701x523 is neither a whole
// multiple nor exactly 4:3 (523*4/3 is about 697.3), so it exercises uneven scaling and the
// placing of the picture in the window.
INSTANTIATE_TEST_SUITE_P(Looks, ForeignWindowLook,
                         testing::Values(SaverLookCase{"whole 960x720", host::Look::whole, 960, 720},
                                         SaverLookCase{"crt 960x720", host::Look::crt, 960, 720},
                                         SaverLookCase{"crt 701x523", host::Look::crt, 701, 523}),
                         [](const auto& info) { return test_name(info.param.what); });

// --stretch: the picture fills a window of any shape, bars and all; without
// it the same window keeps black bars beside the 4:3 picture (see above).
TEST_F(ForeignWindow, StretchedTheFirstLineReachesTheWindowsEdges) {
    // The same 800x300 shape that gets 200 black columns on each side in the resize test, so a
    // picture drawn without stretching cannot meet the edges expected here.
    PlainWindow window(connection(), 800, 300);
    const auto program =
        start({"--window-id=" + window.id_text(), "--clock=00:00:00", "--stop-after=1", "--stretch"});
    const auto status = program->wait_for(30s);
    ASSERT_TRUE(status.has_value()) << "still running after its one step";
    ASSERT_EQ(*status, 0) << program->errors();
    const auto shot = screenshot(window.id_text());
    ASSERT_TRUE(shot);
    // The first line runs between screen pixels whose box is known (see
    // kFirstLinePixels); stretched, screen column c covers window columns
    // from c*800/320, row r window rows from r*300/200.
    const LitBox lit = lit_box(*shot);
    ASSERT_FALSE(lit.empty());
    // The pixels are (column, row) pairs, and minmax_element returns iterators to them: this call
    // finds the outermost columns by first, the next one the outermost rows by second.
    const auto [left, right] =
        std::minmax_element(kFirstLinePixels.begin(), kFirstLinePixels.end(),
                            [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto [top, bottom] =
        std::minmax_element(kFirstLinePixels.begin(), kFirstLinePixels.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; });
    // Rounds pixel*window/screen up, giving the first window pixel that falls in a screen pixel.
    // Column 3 starts at 3*800/320 = 7.5, so (2400+319)/320 = 8; row 1 starts at 1.5, so
    // (300+199)/200 = 2.
    const auto first_window_pixel = [](int pixel, int window, int screen) {
        return (pixel * window + screen - 1) / screen;
    };
    EXPECT_EQ(lit.left, first_window_pixel(left->first, 800, 320));
    // The last window pixel of a column is the one before the next column's first. Column 3 ends
    // at (3200+319)/320 - 1 = 9, so it covers window columns 8 and 9.
    EXPECT_EQ(lit.right, first_window_pixel(right->first + 1, 800, 320) - 1);
    EXPECT_EQ(lit.top, first_window_pixel(top->second, 300, 200));
    EXPECT_EQ(lit.bottom, first_window_pixel(bottom->second + 1, 300, 200) - 1);
}

TEST_F(ForeignWindow, AsksForNoKeyboardOrPointerEvents) {
    PlainWindow window(connection(), 320, 240);
    const auto program = start({"--window-id=" + window.id_text()});
    ASSERT_TRUE(wait_for_picture(window.id_text(), shows_lines)) << program->errors();
    // Read only once a picture is up: before the program has chosen its events, the check for
    // input events would pass without proving anything.
    const long masks = window.all_event_masks();
    EXPECT_NE(masks & StructureNotifyMask, 0) << "it does not follow the window's size and end";
    // ButtonPressMask matters most here: X lets only one client at a time select it on a window,
    // so a run that took it would shut out the window's owner.
    const long input = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                       PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                       KeymapStateMask;
    EXPECT_EQ(masks & input, 0) << std::hex << "input events asked for: " << (masks & input);
}

TEST_F(ForeignWindow, EndsQuietlyWithStatusZeroWhenTheWindowIsDestroyed) {
    PlainWindow window(connection(), 320, 240);
    const auto program = start({"--window-id=" + window.id_text()});
    ASSERT_TRUE(wait_for_picture(window.id_text(), shows_lines)) << program->errors();
    // Destroyed only after a picture has appeared, because a window missing at start-up is a
    // different case: it is refused with a message and status 2, as RefusedWindow checks.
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
    // The window is let go before the server stops. The test has its own connection to that
    // server, and an Xlib request on a lost connection ends the calling process by default, which
    // here would be the test program.
    window.forget();
    server().stop();
    const auto status = program->wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "still running after the X server ended";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(program->errors(), "");
}

// However the daemon ends a run - its window destroyed, its server gone, a
// stop signal - the run ends as a screensaver's does, quietly with 0, and
// leaves every file it was asked for, each readable by a decoder of its own.
struct WayOut {
    const char* what;
    // A plain function pointer, so the cases can only use lambdas without captures; whatever they
    // act on has to come in as one of the three arguments.
    void (*end)(XServer& server, PlainWindow& window, ChildProcess& program);
    // The test framework finds this by argument-dependent lookup and prints the name in place of
    // the struct's raw bytes.
    friend void PrintTo(const WayOut& way, std::ostream* out) { *out << way.what; }
};

// Not an XDisplayTest, so the test body checks for its tools and makes its own server, which one
// of the cases stops.
class WayOutOfAScreensaverRun : public testing::TestWithParam<WayOut> {};

TEST_P(WayOutOfAScreensaverRun, KeepsEveryOutputQuietlyWithStatusZero) {
    if (!tool_exists("Xvfb") || !tool_exists("xwd")) GTEST_SKIP() << "needs Xvfb and xwd";
    // The order of the locals matters: they are destroyed in reverse, so the program goes before
    // the directory it writes to and the window it draws in, and the server goes last.
    XServer server;
    ASSERT_FALSE(server.name().empty()) << server.problem();
    PlainWindow window(server.connection(), 320, 240);
    const std::string id = window.id_text();
    const ScratchDirectory files;
    ProcessOptions options = on_the_display(server.name());
    // The id travels in the environment and the program gets --root, which is how a screensaver
    // daemon hands over its window.
    options.added_environment["XSCREENSAVER_WINDOW"] = id;
    ChildProcess program(
        linetrail_command({"--root", "--clock=00:00:37", "--record=" + files.file("x.gif"),
                           "--snapshot=" + files.file("x.png"), "--vram=" + files.file("x.bin"),
                           "--trace=" + files.file("x.trace")}),
        options);
    // A line must be on the screen before the run is ended, since the snapshot is later required
    // to show some colour besides black.
    ASSERT_TRUE(wait_until(
        [&] {
            const auto shot = screenshot(server.name(), id);
            return shot && !lit_box(*shot).empty();
        },
        30s, 100ms))
        << program.errors();
    GetParam().end(server, window, program);
    const auto status = program.wait_for(30s);
    ASSERT_TRUE(status.has_value()) << "still running after the way out";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(program.errors(), "");

    const auto snapshot = summarise_picture(files.file("x.png"));
    ASSERT_TRUE(snapshot) << "no readable snapshot";
    EXPECT_GT(snapshot->width, 0);
    // One entry for black and at least one other colour: an all-black picture fails, and so does
    // one with no black background.
    EXPECT_TRUE(snapshot->colours.count(0x000000) == 1 && snapshot->colours.size() > 1)
        << "the snapshot shows no line on black";
    const auto recording = summarise_picture(files.file("x.gif"));
    ASSERT_TRUE(recording) << "no readable recording";
    EXPECT_EQ(recording->width, snapshot->width);
    EXPECT_EQ(std::filesystem::file_size(files.file("x.bin")), 16384u) << "not the CGA card's 16 KB";
    EXPECT_GT(std::filesystem::file_size(files.file("x.trace")), 0u);
    // Compares whole vectors, so the expected names must stay in the order names() returns them,
    // and any extra file fails the test.
    EXPECT_EQ(files.names(), (std::vector<std::string>{"x.bin", "x.gif", "x.png", "x.trace"}))
        << "a temporary left behind, or a file missing";
}

INSTANTIATE_TEST_SUITE_P(
    Screensaver, WayOutOfAScreensaverRun,
    testing::Values(WayOut{"window destroyed",
                           [](XServer&, PlainWindow& window, ChildProcess&) { window.destroy(); }},
                    WayOut{"X server killed",
                           [](XServer& server, PlainWindow& window, ChildProcess&) {
                               // Let go first for the same reason as in the test above: no request
                               // may follow on a connection whose server has gone.
                               window.forget();
                               server.stop();
                           }},
                    WayOut{"stop signal", [](XServer&, PlainWindow&,
                                             ChildProcess& program) { program.send_signal(SIGTERM); }}),
    [](const testing::TestParamInfo<WayOut>& info) { return test_name(info.param.what); });

// A server that stops answering holds the run inside Xlib, where nothing can
// be written; a stop signal then ends it after a moment all the same, and it
// says which files it could not leave instead of ending as if all were well.
TEST_F(ForeignWindowServer, StoppedWhileTheServerDoesNotAnswerItSaysWhatItCouldNotWrite) {
    PlainWindow window(connection(), 320, 240);
    const ScratchDirectory files;
    const auto program = start({"--window-id=" + window.id_text(), "--snapshot=" + files.file("x.png"),
                                "--record=" + files.file("x.gif")});
    ASSERT_TRUE(wait_for_picture(window.id_text(), shows_lines)) << program->errors();
    // SIGSTOP leaves the server's sockets open, so the program sees no lost connection and takes
    // no quiet way out; it simply gets no answer.
    server().process()->send_signal(SIGSTOP);
    program->send_signal(SIGTERM);
    const auto status = program->wait_for(30s);
    // Resumed before any assertion, because a failing ASSERT returns from the test at once and
    // would leave a frozen server for the window and the fixture to be cleaned up against.
    server().process()->send_signal(SIGCONT);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    // 128 + 15 = 143, the shell's convention for an end by signal. The same SIGTERM gives 0 in the
    // other tests, where the run can still finish its work.
    EXPECT_EQ(*status, 128 + SIGTERM);
    EXPECT_EQ(
        program->errors(),
        "linetrail: ended by a signal before the run could finish; not written: --snapshot, --record\n");
    // Neither a partial output nor a temporary may remain, in line with the message that both
    // files were not written.
    EXPECT_TRUE(files.names().empty());
}

// The parameter is the number of the signal to send.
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
    // The window was made by the test, so a stopped run must leave it in place; a successful
    // screenshot shows that it still exists.
    EXPECT_TRUE(screenshot(window.id_text()).has_value()) << "the window is gone";
}

INSTANTIATE_TEST_SUITE_P(Screensaver, StopSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             // sigabbrev_np is a glibc extension that returns the name without its
                             // prefix, such as TERM, so SIG is put in front. It returns null for
                             // an unknown number, which append must not be given, so list only
                             // real signals.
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
    // A changed picture could have been drawn just before the signal arrived, so this alone does
    // not settle it. The status of 0 after SIGTERM does, since a run killed by SIGPIPE could not
    // return it.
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
    // Gives the id in decimal, one of the two forms that the message for a bad XSCREENSAVER_WINDOW
    // lists.
    const auto program = start({"--root"}, {{"XSCREENSAVER_WINDOW", std::to_string(window.id())}});
    const auto shot = wait_for_picture(window.id_text(), shows_lines);
    ASSERT_TRUE(shot) << "nothing drawn in XSCREENSAVER_WINDOW; the program said: " << program->errors();
    EXPECT_EQ(colour_outside_palette(*shot), "");
}

struct Refused {
    const char* what;
    std::vector<std::string> arguments;
    Environment environment;  // on top of the test's display
    // Compared as a prefix, so the text after it is free, except that an entry ending in a newline
    // fixes the whole line.
    std::string message_start;
    friend void PrintTo(const Refused& refused, std::ostream* out) { *out << refused.what; }
};

class RefusedWindow : public ForeignWindow, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedWindow, GetsOneLineAndStatusTwoBeforeAnythingRuns) {
    ProcessOptions options = on_the_display(display());
    // Assigned by name after the display's own settings, so a case can replace one of them, as the
    // last one does with DISPLAY.
    for (const auto& [name, value] : GetParam().environment) options.added_environment[name] = value;
    const RunResult run = run_to_end(linetrail_command(GetParam().arguments), options);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    // rfind with position 0 tries only the start of the text: it returns 0 if the message begins
    // with the expected words and npos otherwise.
    EXPECT_EQ(run.err.rfind(GetParam().message_start, 0), 0u) << run.err;
    // Exactly one newline, so a line break inside the bad value must come out escaped; printed
    // raw, the value "12\n" would make a second line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// The cases cover a well-formed id that names no window, text that is no number, control
// characters and a display that cannot be opened. The two with control characters end their
// expected text in a newline, which also fixes the closing quote. In "\x1b[31mred" the hex escape
// stops at the bracket, as that is no hex digit.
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
        Refused{
            "daemon window named with a colour command",
            {"--root"},
            {{"XSCREENSAVER_WINDOW", "\x1b[31mred"}},
            "linetrail: --root: XSCREENSAVER_WINDOW: expected an X window id (decimal, or hex as 0x...), got "
            "'\\e[31mred'\n"},
        Refused{
            "daemon window named with a new line",
            {"--root"},
            {{"XSCREENSAVER_WINDOW", "12\n"}},
            "linetrail: --root: XSCREENSAVER_WINDOW: expected an X window id (decimal, or hex as 0x...), got "
            "'12\\n'\n"},
        Refused{"display that is not there",
                {"--root"},
                {{"DISPLAY", ":9876"}},
                "linetrail: --root: cannot open X display :9876"}),
    [](const testing::TestParamInfo<Refused>& info) { return test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::test_support
