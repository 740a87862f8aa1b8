// The window in the whole and crt looks: its pixels, as the server holds
// them, are pixel for pixel the look drawn from the snapshot of one step of
// the same run; and F9 turns to the next look, saying so in the title.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>

#include "host/picture/look_drawer.h"
#include "linetrail_binary.h"
#include "png_picture.h"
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
using host::Look;

// Large enough for the 640x480 window that --scale=2 opens.
constexpr XServerOptions kDesktop{.width = 1280, .height = 1024, .connect = false};
// Given both to the program in the window and to each snapshot run. The two must start from the
// same clock, or a step's snapshot would not be the screen the window shows at that step.
const std::vector<std::string> kMachine{"--clock=00:00:37"};

class LookWindow : public XDisplayTest<LookWindow> {
  public:
    static XDisplayNeeds display_needs() { return {.server = kDesktop, .tools = {"xdotool", "xwd"}}; }

  protected:
    // The machine's own screen after `step` steps of the run, from its
    // --snapshot, kept for the next look for it.
    const pc::Screen* screen_of_step(int step) {
        // step_shown_in begins again at step 1 on each attempt, and a step not kept here costs a
        // whole run of the program. Adding to a std::map moves none of its elements, so pointers
        // handed out earlier stay good.
        if (const auto known = screens_.find(step); known != screens_.end()) return &known->second;
        const std::string file = folder_.file("step" + std::to_string(step) + ".png");
        std::vector<std::string> arguments{"--display=none", "--stop-after=" + std::to_string(step),
                                           "--snapshot=" + file};
        arguments.insert(arguments.end(), kMachine.begin(), kMachine.end());
        const RunResult run = run_linetrail(arguments);
        if (!run.finished || run.exit_status != 0) return nullptr;
        const auto picture = read_png(file);
        if (!picture) return nullptr;
        // The entry is made only once the picture has been read. A run that failed leaves nothing
        // behind, and the next attempt tries that step again.
        pc::Screen& screen = screens_[step];
        screen.width = picture->width;
        screen.height = picture->height;
        screen.pixels = picture->pixels;
        return &screen;
    }

    // The step, among those the run can have reached, whose screen drawn in
    // `look` the window shows exactly; empty when none does within a while.
    std::optional<int> step_shown_in(const std::string& window, Look look,
                                     std::chrono::steady_clock::time_point started) {
        std::optional<int> found;
        wait_until(
            [&] {
                // One shot is compared with each candidate step. A shot that matches none, such as
                // one caught between two frames, is dropped and the next attempt takes a new one.
                const auto shot = screenshot(window);
                if (!shot) return false;
                std::vector<std::uint32_t> drawn(shot->pixels.size());
                // Tests that call this run at --speed=1, hence the rate of 1 here. The bound is
                // worked out anew on each pass, since snapshot runs take time while the window
                // moves on. Going upwards, the lowest step wins where two steps look alike.
                for (int step = 1; step <= steps_by(started, 1); ++step) {
                    const pc::Screen* const screen = screen_of_step(step);
                    if (screen == nullptr) return false;
                    host::draw_look_frame(look, *screen, host::picture_rect({shot->width, shot->height}, 2),
                                          {drawn.data(), shot->width, shot->height, shot->width, 0});
                    bool same = true;
                    for (std::size_t i = 0; i < drawn.size() && same; ++i)
                        same = (shot->pixels[i] & 0xFFFFFF) == drawn[i];
                    if (same) {
                        found = step;
                        return true;
                    }
                }
                return false;
            },
            30s, 100ms);
        return found;
    }

    std::string title(const std::string& window) const {
        // If xdotool fails the title is empty, which the callers' waits take as not there yet.
        std::string text = xdotool({"getwindowname", window}).value_or("");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

  private:
    ScratchDirectory folder_;
    // By step alone, not by look: these are screens before any look is drawn, so one entry serves
    // whole, crt and sharp.
    std::map<int, pc::Screen> screens_;
};

struct LookCase {
    const char* what;
    Look look;
};

class LookWindowShows : public LookWindow, public testing::WithParamInterface<LookCase> {};

TEST_P(LookWindowShows, ExactlyTheLookOfAStepsSnapshotAndOfALaterOne) {
    // Taken before the program starts, so the time counted is never shorter than the run itself.
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> arguments{"--display=window", "--scale=2", "--speed=1",
                                       std::string("--look=") + host::look_name(GetParam().look)};
    arguments.insert(arguments.end(), kMachine.begin(), kMachine.end());
    const auto program = start(arguments);
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail showed the animation";
    const std::optional<int> first = step_shown_in(window, GetParam().look, started);
    ASSERT_TRUE(first) << "the window shows the " << host::look_name(GetParam().look) << " look of no step";
    // A later step, which only what changed since has been drawn for.
    std::optional<int> later;
    // An empty optional compares less than one with a value, so a failed search does not pass.
    // With first at 3, an empty result or 3 again keeps waiting, and 4 ends it.
    ASSERT_TRUE(wait_until([&] { return (later = step_shown_in(window, GetParam().look, started)) > first; },
                           60s, 100ms));
    program->send_signal(SIGTERM);
    const auto ended = program->wait_for(20s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Looks, LookWindowShows,
                         testing::Values(LookCase{"whole", Look::whole}, LookCase{"crt", Look::crt}),
                         [](const auto& info) { return test_name(info.param.what); });

TEST_F(LookWindow, F9TurnsToTheNextLookAndSaysWhichInTheTitleForAWhile) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> arguments{"--display=window", "--scale=2", "--speed=1", "--look=whole"};
    arguments.insert(arguments.end(), kMachine.begin(), kMachine.end());
    const auto program = start(arguments);
    const std::string window = wait_for_drawn_window();
    ASSERT_FALSE(window.empty()) << "no window titled linetrail showed the animation";
    // Seen before the key is sent, so that the change of look which follows is F9's doing.
    ASSERT_TRUE(step_shown_in(window, Look::whole, started));
    type_into(window, {"F9"});
    // The title goes back after a while, so it is looked for before the slower search through the
    // steps.
    ASSERT_TRUE(
        wait_until([&] { return title(window) == "linetrail: the crt look (F9: the next)"; }, 30s, 100ms))
        << title(window);
    EXPECT_TRUE(step_shown_in(window, Look::crt, started)) << "not the crt look";
    ASSERT_TRUE(wait_until([&] { return title(window) == kWindowTitle; }, 30s, 100ms))
        << "the title stayed: " << title(window);
    type_into(window, {"F9"});
    // The third look in the turn whole, crt, sharp. Steps already fetched for the first two are
    // drawn again from screens_ without another run.
    EXPECT_TRUE(step_shown_in(window, Look::sharp, started)) << "not round to the sharp look";
    program->send_signal(SIGTERM);
    const auto ended = program->wait_for(20s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 128 + SIGTERM);
}

}  // namespace
}  // namespace linetrail::test_support
