// The Windows program in its Win32 window, under Wine on a virtual X
// display: the picture at 4:3 in the palette's colours with black bars, the
// screen of a step of the run at every pixel centre at any size, keys
// typed on the X keyboard reaching the program as the BIOS words the Linux
// build gives the same keys, and Esc and the close box ending it with 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "close_request.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "palette_colours.h"
#include "scratch_directory.h"
#include "snapshot_steps.h"
#include "steps_on_screen.h"
#include "test_name.h"
#include "wait_until.h"
#include "wine_desktop.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

// Fixture for tests that run the program in a window of its own. Both parameterised fixtures below
// derive from it, so they launch the program the same way.
class WineWindow : public WineDesktop {
  protected:
    // Hides the base class's two-argument start, so tests here pass only the program's arguments.
    // The call inside has to be qualified, or it would look up this one-argument overload and not
    // compile.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments) {
        return WineDesktop::start(LINETRAIL_WINDOWS_BINARY, arguments);
    }
};

TEST_F(WineWindow, ShowsThePictureInThePalettesColoursAndEndsWithEsc) {
    const auto program = start({"--display=window", "--clock=00:00:00"});
    const std::string window = wait_for_drawn_window("Linetrail - Esc quits, F9 look");
    ASSERT_FALSE(window.empty()) << "no window titled Linetrail drew anything";
    const auto shot = shot_of(window);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 960);
    EXPECT_EQ(shot->height, 720);
    // The set leaves one entry for each distinct colour, so a stray colour is reported once and
    // not once for each pixel that has it.
    const std::set<std::uint32_t> colours(shot->pixels.begin(), shot->pixels.end());
    for (const std::uint32_t colour : colours) {
        EXPECT_TRUE(colour == kBlack || colour == kGreen || colour == kRed || colour == kBrown)
            << "colour " << std::hex << colour << " is not in the palette";
    }
    // The key below is sent without --window, so it goes to whichever window has the focus. --sync
    // waits for the focus to arrive; otherwise the key could be typed before the window can
    // receive it.
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "Escape"});
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running a minute after Esc";
    EXPECT_EQ(*status, 0) << program->errors();
}

// --look=whole at 960x720: every screen pixel a 3x3 block, the 960x600
// picture between black bars of 60 rows; F9 turns to the crt look, which
// mixes colours the palette has not, and says so in the title.
TEST_F(WineWindow, TheWholeLookDrawsEveryPixelAsThreeByThreeAndF9TurnsToCrt) {
    const auto program = start({"--display=window", "--clock=00:00:00", "--look=whole"});
    const std::string window = wait_for_drawn_window("Linetrail - Esc quits, F9 look");
    ASSERT_FALSE(window.empty()) << "no window titled Linetrail drew anything";
    const auto shot = shot_of(window);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 960);
    ASSERT_EQ(shot->height, 720);
    // Mismatches are counted and checked once after the loops, so a wrong picture gives one
    // failure and not one for each of 691200 pixels.
    int wrong = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 960; ++x) {
            // Inside the picture, a pixel is compared with the top left pixel of its own 3x3 block
            // in the same capture. For x = 100, y = 200 that is 100 / 3 * 3 = 99 and 140 / 3 * 3 +
            // 60 = 198. Subtracting 60 first makes the blocks count from the picture's top row.
            // This checks that blocks are uniform, not which colours they have.
            const std::uint32_t expected =
                y < 60 || y >= 660 ? kBlack : shot->at(x / 3 * 3, (y - 60) / 3 * 3 + 60);
            wrong += shot->at(x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels not in their block or bars not black";
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "F9"});
    const auto title = [&] {
        // A failed query becomes an empty title, which simply does not match, so the wait below
        // tries again. The newline xdotool ends its output with is stripped so the title can be
        // compared whole.
        std::string text = xdotool({"getwindowname", window}).value_or("");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    };
    EXPECT_TRUE(wait_until([&] { return title() == "linetrail: the crt look (F9: the next)"; }, 60s, 200ms))
        << title();
    // True at the first pixel outside the four palette colours. A capture that fails counts as not
    // yet, and the wait takes another.
    const auto mixes_colours = [&] {
        const auto crt = shot_of(window);
        if (!crt) return false;
        for (const std::uint32_t pixel : crt->pixels) {
            if (pixel != kBlack && pixel != kGreen && pixel != kRed && pixel != kBrown) return true;
        }
        return false;
    };
    EXPECT_TRUE(wait_until(mixes_colours, 60s, 200ms)) << "no crt look after F9";
    xdotool({"key", "Escape"});
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running a minute after Esc";
    EXPECT_EQ(*status, 0) << program->errors();
}

TEST_F(WineWindow, AWideWindowHasThePictureAt4To3BetweenBlackBars) {
    const auto program = start({"--display=window", "--clock=00:00:00"});
    const std::string window = wait_for_drawn_window("Linetrail - Esc quits, F9 look");
    ASSERT_FALSE(window.empty()) << "no window titled Linetrail drew anything";
    xdotool({"windowsize", "--sync", window, "1000", "400"});
    // 400 high at 4:3 is 533 wide, centred: bars of 233 or 234 columns.
    std::optional<XwdImage> shot;
    // Looks at the outer 230 columns on each side, a few short of the real bars: 1000 - 533 leaves
    // 467, so 233 on one side and 234 on the other. A picture placed a column to either side still
    // passes. It reads shot unchecked, so a capture must be there first.
    const auto bars_black = [&] {
        for (int y = 0; y < shot->height; ++y) {
            for (int x = 0; x < 230; ++x)
                if (shot->at(x, y) != kBlack || shot->at(shot->width - 1 - x, y) != kBlack) return false;
        }
        return true;
    };
    // Columns 240 to 759 lie wholly within the picture. Without this check, a window that is still
    // all black would pass as having black bars.
    const auto lit_in_middle = [&] {
        for (int y = 0; y < shot->height; ++y)
            for (int x = 240; x < shot->width - 240; ++x)
                if (shot->at(x, y) != kBlack) return true;
        return false;
    };
    EXPECT_TRUE(wait_until(
        [&] {
            shot = shot_of(window);
            // The order matters: the capture and its size are tested before the two lambdas, which
            // dereference shot and use columns that assume the new width. Captures from before the
            // resize fail here and are taken again.
            return shot && shot->width == 1000 && shot->height == 400 && bars_black() && lit_in_middle();
        },
        60s, 200ms))
        << "no picture between black bars at 1000x400";
    program->terminate();
}

TEST_F(WineWindow, TheCloseBoxEndsItWithStatusZero) {
    const auto program = start({"--display=window", "--clock=00:00:00"});
    const std::string window = wait_for_drawn_window("Linetrail - Esc quits, F9 look");
    ASSERT_FALSE(window.empty()) << "no window titled Linetrail drew anything";
    std::string problem;
    // The window id is held as text, and std::stoul reads it as a decimal number. It throws on an
    // empty string, which the assertion above rules out.
    ASSERT_TRUE(request_window_close(display_->name(), std::stoul(window), problem)) << problem;
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running a minute after the close box";
    EXPECT_EQ(*status, 0) << program->errors();
}

// A size to give the window and the rectangle the picture must then fill. The place has to be
// worked out for that same size, since the test does not derive one from the other.
struct WindowSize {
    const char* what;
    int width;  // 0: the size the window opens at
    int height;
    // Odd margins are halved rounding down: (1000 - 533) / 2 = 233 from the left for the wide
    // window, (700 - 375) / 2 = 162 from the top for the tall one.
    PicturePlace place;  // where the 4:3 picture stands in it
};

const WindowSize kWindowSizes[] = {
    {"as it opens", 0, 0, {0, 0, 960, 720}},
    // 400 high at 4:3 is 533 wide (533.3 rounded down), centred.
    {"wide", 1000, 400, {233, 0, 533, 400}},
    // 500 wide at 4:3 is 375 high, centred.
    {"tall", 500, 700, {0, 162, 500, 375}},
};

class WineWindowPicture : public WineWindow, public testing::WithParamInterface<WindowSize> {};

TEST_P(WineWindowPicture, ShowsTheScreenOfAStepAtEveryPixelCentre) {
    // Both the headless run and the windowed one get these same arguments. With different clocks
    // they would be different runs, and their screens could not be matched step by step.
    const std::vector<std::string> machine{"--clock=00:00:37"};
    HeadlessSteps headless(machine);
    // One step a second: each screen stays up long enough to be captured.
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> arguments{"--display=window", "--speed=1"};
    arguments.insert(arguments.end(), machine.begin(), machine.end());
    const auto program = start(arguments);
    const std::string window = wait_for_drawn_window("Linetrail - Esc quits, F9 look");
    ASSERT_FALSE(window.empty()) << "no window titled Linetrail drew anything";
    const WindowSize& size = GetParam();
    if (size.width != 0) {
        xdotool({"windowsize", "--sync", window, std::to_string(size.width), std::to_string(size.height)});
    }
    // The fallbacks must agree with the place in the table's first row, which is for a window left
    // at its opening size.
    const int width = size.width != 0 ? size.width : 960;
    const int height = size.height != 0 ? size.height : 720;

    // A capture can fall on the moment one step's screen replaces another's.
    std::optional<XwdImage> shot;
    std::vector<int> steps;
    std::string problem;
    // The lambda writes shot and steps outside itself, so after success they hold the very capture
    // that matched and its steps, which the checks below go on to use.
    const bool shown = wait_until(
        [&] {
            shot = shot_of(window);
            if (!shot || shot->width != width || shot->height != height) return false;
            // The limit on steps grows with the time since before the launch, so the headless
            // recording is made longer as the wait goes on. This looks at one capture pixel for
            // each screen pixel, which is enough to find the step.
            steps = headless.steps_shown(*shot, size.place, steps_by(started, 1), problem);
            return !steps.empty();
        },
        90s, 200ms);
    ASSERT_TRUE(shown) << "the window never showed the screen of a step the run can have reached " << problem;
    // Several steps can share one screen, and any of them would do; the first needs the shortest
    // headless run. The comparison below then covers every pixel of the place, including those the
    // search skipped.
    const auto screen = headless.snapshot(steps.front(), problem);
    ASSERT_TRUE(screen) << problem;
    EXPECT_EQ(describe_centre_difference(*shot, size.place, *screen), "") << "step " << steps.front();
    program->terminate();
}

INSTANTIATE_TEST_SUITE_P(Windows, WineWindowPicture, testing::ValuesIn(kWindowSizes),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return test_name(info.param.what);
                         });

// One key in two notations: the first is typed on the X keyboard for the windowed run, the second
// is given to the headless run on its command line.
struct TypedKey {
    const char* x_key;     // as xdotool names it
    const char* key_name;  // as --keys names it
};

const TypedKey kTypedKeys[] = {
    {"a", "a"},          {"shift+a", "A"},           {"F1", "f1"},   {"ctrl+c", "ctrl-c"}, {"Up", "up"},
    {"Return", "enter"}, {"BackSpace", "backspace"}, {"F10", "f10"}, {"Tab", "tab"},
};

// The first key word the program read, from a trace.
std::string first_key_word(const std::string& trace) {
    const std::size_t at = trace.find(" int16 00 ");
    if (at == std::string::npos) return {};
    // The searched text is 10 characters long, so the word starts at at + 10 and is 4 characters.
    // A trace cut off there gives fewer, and one without the text gives an empty string.
    return trace.substr(at + 10, 4);
}

class WineWindowKey : public WineWindow, public testing::WithParamInterface<TypedKey> {};

TEST_P(WineWindowKey, ReachesTheProgramAsTheLinuxBuildsWord) {
    ScratchDirectory scratch;
    // The expected word is taken from a headless run and not written in the table, so the test
    // checks that the two builds agree on it.
    const RunResult on_linux =
        run_linetrail({"--display=none", "--clock=00:00:00", std::string("--keys=20:") + GetParam().key_name,
                       "--stop-after=40", "--trace=" + scratch.file("linux.trace")});
    ASSERT_EQ(on_linux.exit_status, 0) << on_linux.err;
    const std::string expected = first_key_word(read_file(scratch.file("linux.trace")));
    // Stops a false pass: if neither run had read a key, both words would be empty and compare
    // equal at the end.
    ASSERT_EQ(expected.size(), 4u) << "the Linux run read no key";

    const auto program =
        start({"--display=window", "--clock=00:00:00", "--trace=" + scratch.file("windows.trace")});
    const std::string window = wait_for_drawn_window("Linetrail - Esc quits, F9 look");
    ASSERT_FALSE(window.empty()) << "no window titled Linetrail drew anything";
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", GetParam().x_key});
    // Esc ends the program, so its trace is read only after it has exited. It is typed second, and
    // only the first word is compared; were the tested key lost, the word for Esc would stand
    // first and the comparison would fail.
    xdotool({"key", "Escape"});
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running a minute after the keys";
    EXPECT_EQ(first_key_word(read_file(scratch.file("windows.trace"))), expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, WineWindowKey, testing::ValuesIn(kTypedKeys),
                         [](const testing::TestParamInfo<TypedKey>& info) {
                             return test_name(info.param.x_key);
                         });

}  // namespace
}  // namespace linetrail::test_support
