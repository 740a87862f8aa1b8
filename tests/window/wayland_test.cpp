// The window on pure Wayland: no X in the program's environment, a weston
// compositor of the test's own. On a compositor that offers no seat (weston's
// headless back end) the run is refused in one line, where SDL would crash;
// on one with a seat (weston drawing into a virtual X display, whose
// keyboard it passes on) the window shows the animation, Esc ends it with 0
// and SIGTERM with 143. Skipped, saying why, where weston cannot start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "child_process.h"
#include "linetrail_binary.h"
#include "palette_colours.h"
#include "scratch_directory.h"
#include "wait_until.h"
#include "x_server.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

// A weston of the test's own, its socket in a runtime folder of its own.
class Weston {
  public:
    // `x_display`: weston's X11 back end, a window on that X display with its
    // keyboard and pointer as the seat; empty: the headless back end, no seat.
    explicit Weston(const std::string& x_display) {
        std::filesystem::permissions(runtime_.path(), std::filesystem::perms::owner_all);
        ProcessOptions options;
        options.removed_environment = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
        if (x_display.empty())
            options.removed_environment.push_back("DISPLAY");
        else
            options.added_environment["DISPLAY"] = x_display;
        options.added_environment["XDG_RUNTIME_DIR"] = runtime_.path().string();
        options.log_file = runtime_.file("weston.log");
        std::vector<std::string> words{"weston", "--socket=" + std::string(kSocket), "--idle-time=0"};
        if (x_display.empty()) {
            words.push_back("--backend=headless-backend.so");
        } else {
            words.insert(words.end(), {"--backend=x11-backend.so", "--width=1200", "--height=900"});
        }
        process_ = std::make_unique<ChildProcess>(words, options);
        started_ =
            wait_until(
                [&] {
                    return std::filesystem::exists(runtime_.file(kSocket)) || process_->poll().has_value();
                },
                60s) &&
            std::filesystem::exists(runtime_.file(kSocket));
    }
    bool started() const { return started_; }
    std::string log() const { return runtime_.file("weston.log"); }

    // The program on this compositor and nothing else.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments) const {
        ProcessOptions options;
        options.removed_environment = {"DISPLAY", "SDL_VIDEODRIVER"};
        options.added_environment["WAYLAND_DISPLAY"] = kSocket;
        options.added_environment["XDG_RUNTIME_DIR"] = runtime_.path().string();
        // SDL and the GL libraries keep what they allocate to the end, as
        // on X: the sanitizer's leak check would turn every way out into 1.
        options.added_environment["ASAN_OPTIONS"] = asan_options_without_leak_checks();
        std::vector<std::string> words{LINETRAIL_BINARY};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(words, options);
    }

    static constexpr const char* kSocket = "linetrail-test-wayland";

  private:
    ScratchDirectory runtime_;
    std::unique_ptr<ChildProcess> process_;
    bool started_ = false;
};

TEST(Wayland, ACompositorWithoutASeatIsRefusedInOneLine) {
    if (!tool_exists("weston")) GTEST_SKIP() << "needs weston";
    const Weston weston("");
    if (!weston.started()) GTEST_SKIP() << "weston's headless back end did not start here";
    const auto program = weston.start({"--display=window", "--stop-after=100"});
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(program->errors(), std::string("linetrail: cannot open a window on display ") +
                                     Weston::kSocket +
                                     ": the compositor offers no seat (wl_seat): no keyboard or pointer\n");
}

class WaylandWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (!tool_exists("weston") || !tool_exists("Xvfb") || !tool_exists("xwd") || !tool_exists("xdotool"))
            GTEST_SKIP() << "needs weston, Xvfb, xwd and xdotool";
        x_ = std::make_unique<XServer>(XServerOptions{.width = 1280, .height = 1024, .connect = false});
        ASSERT_FALSE(x_->name().empty()) << x_->problem();
        weston_ = std::make_unique<Weston>(x_->name());
        if (!weston_->started()) GTEST_SKIP() << "weston's X11 back end did not start here";
    }

    // weston's own window on the X display, once the program's picture is
    // in it: lines in the palette's own colours, which nothing of weston's
    // own has.
    std::string wait_for_picture() {
        std::string window;
        wait_until(
            [&] {
                // weston names its window; xdotool does not find it by that name.
                const auto tree = x_tool_output(x_->name(), {"xwininfo", "-root", "-tree"});
                const std::size_t named = tree ? tree->find("\"Weston Compositor") : std::string::npos;
                if (named == std::string::npos) return false;
                const std::size_t id = tree->rfind("0x", named);
                window = tree->substr(id, tree->find(' ', id) - id);
                const auto shot = screenshot(x_->name(), window);
                return shot &&
                       std::count_if(shot->pixels.begin(), shot->pixels.end(), [](std::uint32_t pixel) {
                           return pixel == kGreen || pixel == kRed || pixel == kBrown;
                       }) >= 20;
            },
            90s, 200ms);
        return window;
    }

    std::unique_ptr<XServer> x_;
    std::unique_ptr<Weston> weston_;
};

TEST_F(WaylandWindow, ShowsTheAnimationAndEndsWithStatusZeroOnEsc) {
    const auto program = weston_->start({"--display=window", "--clock=00:00:37"});
    const std::string window = wait_for_picture();
    ASSERT_FALSE(window.empty()) << "no picture in weston's window: " << program->errors();
    ASSERT_FALSE(program->poll().has_value()) << program->errors();
    x_tool_output(x_->name(), {"xdotool", "mousemove", "--window", window, "600", "450"});
    x_tool_output(x_->name(), {"xdotool", "key", "--window", window, "Escape"});
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running a minute after Esc";
    EXPECT_EQ(*status, 0) << program->errors();
    EXPECT_EQ(program->errors(), "");
}

TEST_F(WaylandWindow, EndsWith143OnSigterm) {
    const auto program = weston_->start({"--display=window", "--clock=00:00:37"});
    ASSERT_FALSE(wait_for_picture().empty()) << "no picture in weston's window: " << program->errors();
    program->send_signal(SIGTERM);
    const auto status = program->wait_for(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 128 + SIGTERM) << program->errors();
    EXPECT_EQ(program->errors(), "");
}

}  // namespace
}  // namespace linetrail::test_support
