// The program's picture in real pixels in real terminals on a virtual X
// display: kitty through its graphics protocol, xterm as a VT340 and mlterm
// through sixel. Each terminal's window is dumped with xwd, and the picture in
// it must be, pixel for pixel, the snapshot of a step the run can have
// reached, and again after the window is made larger; Esc ends the run with
// status 0 and the terminal is given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_contents.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "sixel_percent.h"
#include "snapshot_steps.h"
#include "test_name.h"
#include "wait_until.h"
#include "x_display_test.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

// The terminal's own colours, background and text alike: the hint is not in
// the picture, and nothing of the adapter's is this colour.
constexpr std::uint32_t kTerminalColour = 0x204080;
constexpr const char* kTerminalColourName = "#204080";
const std::vector<std::string> kMachine{"--clock=00:00:37"};

struct TerminalCase {
    const char* name;
    std::vector<std::string> command;  // the terminal, up to the program it runs
    Environment environment;
    // Sixel colours are percent: a channel of the adapter's shows within one.
    bool percent_colours;
};

// A window's border, in xterm's dump, is not the terminal's to draw.
constexpr int kBorder = 2;

// The part of `image` inside its border that is not the terminal's colour,
// as a picture.
std::optional<Picture> picture_in(const XwdImage& image) {
    return part_not(Picture{image.width, image.height, 8, 2, image.pixels}, kTerminalColour, kBorder);
}

// A whole multiple of 320x200 with something drawn besides the black.
bool shows_a_drawing(const Picture& picture) {
    if (picture.width % 320 != 0 || picture.height % 200 != 0 || picture.width / 320 != picture.height / 200)
        return false;
    return std::any_of(picture.pixels.begin(), picture.pixels.end(), [](std::uint32_t p) { return p != 0; });
}

class PixelTerminal : public XDisplayTest<PixelTerminal>, public testing::WithParamInterface<TerminalCase> {
  public:
    static XDisplayNeeds display_needs() {
        return {
            .server = {.width = 1024, .height = 768}, .tools = {"xdotool", "xwd"}, .server_per_test = true};
    }
};

TEST_P(PixelTerminal, ShowsAStepsSnapshotWholeAgainAfterAResizeAndGivesTheTerminalBack) {
    const TerminalCase& c = GetParam();
    if (!missing_x_tool({c.command[0]}).empty()) GTEST_SKIP() << "needs " << c.command[0];
    const ScratchDirectory files;
    // The shell around the run keeps the window open after it, to be looked at.
    const std::string script = "stty -g > '" + files.file("before") + "'; '" + std::string(LINETRAIL_BINARY) +
                               "' --display=terminal --clock=00:00:37 --speed=1 2> '" + files.file("errors") +
                               "'; echo $? > '" + files.file("status") + "'; stty -g > '" +
                               files.file("after") + "'; exec sleep 600";
    std::vector<std::string> command = c.command;
    command.insert(command.end(), {"/bin/sh", "-c", script});
    Environment environment = c.environment;
    const auto started = std::chrono::steady_clock::now();
    ProcessOptions options = on_the_display(display());
    for (const auto& [name, value] : environment) options.added_environment[name] = value;
    options.log_file = files.file("terminal.log");
    ChildProcess terminal(command, options);

    std::string window;
    ASSERT_TRUE(wait_until(
        [&] {
            const auto found = xdotool({"search", "--onlyvisible", "--pid", std::to_string(terminal.pid())});
            if (!found || found->empty()) return false;
            window = found->substr(0, found->find('\n'));
            return true;
        },
        kXWait, 100ms))
        << "no window of " << c.command[0] << ": " << read_file(files.file("terminal.log"));

    std::optional<Picture> picture;
    const auto shot = wait_for_picture(window, [&](const XwdImage& image) {
        picture = picture_in(image);
        return picture && shows_a_drawing(*picture);
    });
    ASSERT_TRUE(shot) << "no picture of whole 320x200 pixels came; the program said: "
                      << read_file(files.file("errors"));
    const int steps_run = steps_by(started, 1);
    if (c.percent_colours) undo_percent_rounding(*picture);
    const ShownStep shown = step_shown(*picture, kMachine, steps_run);
    EXPECT_TRUE(shown.step) << shown.problem;

    // Resized to where the picture takes another multiple (twice the size
    // from once, once from twice): drawn again whole there, nothing of the
    // first picture left beside it.
    const int wanted_width = picture->width == 320 ? 640 : 320;
    if (wanted_width == 640) {
        xdotool({"windowsize", window, "760", "520"});
    } else {
        xdotool({"windowsize", window, "420", "300"});
    }
    const auto resized = wait_for_picture(window, [&](const XwdImage& image) {
        picture = picture_in(image);
        return picture && picture->width == wanted_width && shows_a_drawing(*picture);
    });
    ASSERT_TRUE(resized) << "no picture " << wanted_width << " wide, alone, after the resize; last seen "
                         << (picture ? std::to_string(picture->width) + "x" + std::to_string(picture->height)
                                     : std::string("none"));
    const int steps_resized = steps_by(started, 1);
    if (c.percent_colours) undo_percent_rounding(*picture);
    const ShownStep shown_resized = step_shown(*picture, kMachine, steps_resized);
    EXPECT_TRUE(shown_resized.step) << shown_resized.problem;

    type_into(window, {"Escape"});
    ASSERT_TRUE(wait_until([&] { return !read_file(files.file("after")).empty(); }, 60s))
        << "Esc did not end the run: " << read_file(files.file("errors"));
    EXPECT_EQ(read_file(files.file("status")), "0\n") << read_file(files.file("errors"));
    EXPECT_EQ(read_file(files.file("after")), read_file(files.file("before")));
    // The main screen back, empty in the terminal's colour: no picture left.
    EXPECT_TRUE(wait_for_picture(window, [](const XwdImage& image) { return !picture_in(image); }))
        << "the picture stayed after the run";
    terminal.terminate();
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PixelTerminal,
    testing::Values(TerminalCase{"kitty",
                                 {"kitty", "--config=NONE", "-o", "confirm_os_window_close=0", "-o",
                                  std::string("background=") + kTerminalColourName, "-o",
                                  std::string("foreground=") + kTerminalColourName, "-o",
                                  std::string("cursor=") + kTerminalColourName},
                                 // kitty draws with OpenGL: Mesa's software renderer on Xvfb.
                                 {{"LIBGL_ALWAYS_SOFTWARE", "1"}},
                                 false},
                    TerminalCase{"xterm as a VT340",
                                 {"xterm", "-ti", "vt340", "-xrm", "XTerm*numColorRegisters: 256", "-bg",
                                  kTerminalColourName, "-fg", kTerminalColourName, "-cr", kTerminalColourName,
                                  "-geometry", "80x30", "-e"},
                                 {},
                                 true},
                    TerminalCase{"mlterm",
                                 {"mlterm", std::string("--bg=") + kTerminalColourName,
                                  std::string("--fg=") + kTerminalColourName, "--sb=false", "-e"},
                                 {},
                                 true}),
    [](const testing::TestParamInfo<TerminalCase>& info) { return test_name(info.param.name); });

}  // namespace
}  // namespace linetrail::test_support
