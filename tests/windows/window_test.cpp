// The Windows program in its Win32 window, under Wine on a virtual X
// display: the picture at 4:3 in the palette's colours with black bars, keys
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
#include "test_name.h"
#include "wait_until.h"
#include "wine_run.h"
#include "x_server.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

constexpr XServerOptions kDesktop{.width = 1280, .height = 1024, .connect = false};

// Ends the prefix's Wine server and the desktop process it started, so the
// next program starts one on the display it names.
void stop_wine_server() {
    ProcessOptions options = wine_options();
    run_to_end({"wineserver", "-k"}, options, 2min);
}

class WineWindow : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (wine_is_ready() && tool_exists("Xvfb") && tool_exists("xdotool") && tool_exists("xwd")) {
            stop_wine_server();
            display_ = new XServer(kDesktop);
        }
    }
    static void TearDownTestSuite() {
        if (display_ != nullptr) stop_wine_server();
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!wine_is_ready()) GTEST_SKIP() << "Wine could not start here";
        if (display_ == nullptr) GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
        ASSERT_FALSE(display_->name().empty()) << display_->problem();
    }

    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments) {
        ProcessOptions options = wine_options();
        options.removed_environment.clear();
        options.added_environment["DISPLAY"] = display_->name();
        std::vector<std::string> words{"wine", LINETRAIL_WINDOWS_BINARY};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(words, options);
    }

    std::optional<std::string> xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        return x_tool_output(display_->name(), arguments);
    }

    // The window titled "linetrail" once it shows the animation: found,
    // mapped and drawn in. Wine starts slowly on a busy machine.
    std::string wait_for_drawn_window() {
        std::string id;
        const bool drawn = wait_until(
            [&] {
                const auto found = xdotool({"search", "--onlyvisible", "--name", "^linetrail$"});
                if (!found || found->empty()) return false;
                id = found->substr(0, found->find('\n'));
                const auto shot = screenshot(display_->name(), id);
                return shot && std::any_of(shot->pixels.begin(), shot->pixels.end(),
                                           [](std::uint32_t pixel) { return pixel != kBlack; });
            },
            120s, 200ms);
        return drawn ? id : std::string();
    }

    static XServer* display_;
};

XServer* WineWindow::display_ = nullptr;

TEST_F(WineWindow, ShowsThePictureInThePalettesColoursAndEndsWithEsc) {
    const auto program = start({"--display=window", "--clock=00:00:00"});
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail drew anything";
    const auto shot = screenshot(display_->name(), window);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 960);
    EXPECT_EQ(shot->height, 720);
    const std::set<std::uint32_t> colours(shot->pixels.begin(), shot->pixels.end());
    for (const std::uint32_t colour : colours) {
        EXPECT_TRUE(colour == kBlack || colour == kGreen || colour == kRed || colour == kBrown)
            << "colour " << std::hex << colour << " is not in the palette";
    }
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "Escape"});
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running a minute after Esc";
    EXPECT_EQ(*status, 0) << program->errors();
}

TEST_F(WineWindow, AWideWindowHasThePictureAt4To3BetweenBlackBars) {
    const auto program = start({"--display=window", "--clock=00:00:00"});
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail drew anything";
    xdotool({"windowsize", "--sync", window, "1000", "400"});
    // 400 high at 4:3 is 533 wide, centred: bars of 233 or 234 columns.
    std::optional<XwdImage> shot;
    const auto bars_black = [&] {
        for (int y = 0; y < shot->height; ++y) {
            for (int x = 0; x < 230; ++x)
                if (shot->at(x, y) != kBlack || shot->at(shot->width - 1 - x, y) != kBlack) return false;
        }
        return true;
    };
    const auto lit_in_middle = [&] {
        for (int y = 0; y < shot->height; ++y)
            for (int x = 240; x < shot->width - 240; ++x)
                if (shot->at(x, y) != kBlack) return true;
        return false;
    };
    EXPECT_TRUE(wait_until(
        [&] {
            shot = screenshot(display_->name(), window);
            return shot && shot->width == 1000 && shot->height == 400 && bars_black() && lit_in_middle();
        },
        60s, 200ms))
        << "no picture between black bars at 1000x400";
    program->terminate();
}

TEST_F(WineWindow, TheCloseBoxEndsItWithStatusZero) {
    const auto program = start({"--display=window", "--clock=00:00:00"});
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail drew anything";
    std::string problem;
    ASSERT_TRUE(request_window_close(display_->name(), std::stoul(window), problem)) << problem;
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running a minute after the close box";
    EXPECT_EQ(*status, 0) << program->errors();
}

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
    return trace.substr(at + 10, 4);
}

class WineWindowKey : public WineWindow, public testing::WithParamInterface<TypedKey> {};

TEST_P(WineWindowKey, ReachesTheProgramAsTheLinuxBuildsWord) {
    ScratchDirectory scratch;
    const RunResult on_linux =
        run_linetrail({"--display=none", "--clock=00:00:00", std::string("--keys=20:") + GetParam().key_name,
                       "--stop-after=40", "--trace=" + scratch.file("linux.trace")});
    ASSERT_EQ(on_linux.exit_status, 0) << on_linux.err;
    const std::string expected = first_key_word(read_file(scratch.file("linux.trace")));
    ASSERT_EQ(expected.size(), 4u) << "the Linux run read no key";

    const auto program =
        start({"--display=window", "--clock=00:00:00", "--trace=" + scratch.file("windows.trace")});
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail drew anything";
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", GetParam().x_key});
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
