// linetrail.scr under Wine on a virtual X display, started as Windows starts
// screensavers: /s covers the screen and ends when the user comes back, /p
// puts its picture in a preview window at its size until the window goes, and /c
// keeps the speed in the user's registry, which /s then runs at.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "close_request.h"
#include "snapshot_steps.h"
#include "steps_on_screen.h"
#include "test_name.h"
#include "wine_desktop.h"

#ifndef LINETRAIL_WINDOWS_SAVER
#error "the test target defines LINETRAIL_WINDOWS_SAVER and LINETRAIL_PREVIEW_HOST"
#endif

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

class WineScreensaver : public WineDesktop {
  protected:
    std::unique_ptr<ChildProcess> start_saver(const std::vector<std::string>& arguments) {
        return start(LINETRAIL_WINDOWS_SAVER, arguments);
    }

    // The full-screen saver, once it has drawn over the whole screen.
    std::string wait_for_saver() {
        const std::string window = wait_for_drawn_window("Linetrail");
        if (window.empty()) return window;
        const auto shot = shot_of(window);
        EXPECT_TRUE(shot && shot->width == 1280 && shot->height == 1024)
            << "the saver does not cover the screen";
        return window;
    }

    // Saves `speed` through the settings dialog, as a user would.
    void save_speed_in_dialog(const std::string& speed) {
        const auto settings = start_saver({"/c"});
        const std::string dialog = wait_for_window("Linetrail settings");
        ASSERT_FALSE(dialog.empty()) << "no settings dialog";
        xdotool({"windowfocus", "--sync", dialog});
        xdotool({"key", "--window", dialog, "ctrl+a"});
        xdotool({"type", "--window", dialog, speed});
        xdotool({"key", "--window", dialog, "Return"});
        const auto status = settings->wait_for(60s);
        ASSERT_TRUE(status.has_value()) << "the dialog still open a minute after OK";
        EXPECT_EQ(*status, 0) << settings->errors();
    }

    std::string registry_speed() {
        const RunResult query = run_to_end(
            {"wine", "reg", "query", "HKCU\\Software\\Linetrail", "/v", "Speed"}, wine_options(), 2min);
        const std::size_t at = query.out.find("0x");
        if (at == std::string::npos) return {};
        return query.out.substr(at, query.out.find_first_of("\r\n", at) - at);
    }
};

TEST_F(WineScreensaver, FullScreenEndsQuietlyWhenTheMouseMoves) {
    const auto saver = start_saver({"/s"});
    const std::string window = wait_for_saver();
    ASSERT_FALSE(window.empty()) << "the saver drew nothing";
    xdotool({"mousemove", "600", "500"});
    xdotool({"mousemove", "601", "500"});
    xdotool({"mousemove", "800", "700"});
    const auto status = saver->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running a minute after the mouse moved";
    EXPECT_EQ(*status, 0) << saver->errors();
}

TEST_F(WineScreensaver, FullScreenEndsQuietlyOnAKey) {
    const auto saver = start_saver({"/S"});
    const std::string window = wait_for_saver();
    ASSERT_FALSE(window.empty()) << "the saver drew nothing";
    xdotool({"key", "--window", window, "a"});
    xdotool({"key", "a"});
    const auto status = saver->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "still running a minute after a key";
    EXPECT_EQ(*status, 0) << saver->errors();
}

struct PreviewSpelling {
    const char* what;
    bool joined;  // /p:HWND rather than /p HWND
};

class WinePreview : public WineScreensaver, public testing::WithParamInterface<PreviewSpelling> {};

TEST_P(WinePreview, DrawsIntoTheWindowAtItsSizeUntilItGoes) {
    const auto host = start(LINETRAIL_PREVIEW_HOST, {});
    std::string handle;
    ASSERT_TRUE(wait_until([&] { return host->output().find('\n') != std::string::npos; }, 2min))
        << "the preview host gave no window handle";
    handle = host->output().substr(0, host->output().find_first_of("\r\n"));
    const std::string host_window = wait_for_window("preview host");
    ASSERT_FALSE(host_window.empty());

    const auto saver = GetParam().joined ? start_saver({"/p:" + handle}) : start_saver({"/p", handle});
    // Wine shows nothing a process draws into another's window, so what is
    // checked is the preview's window in the host's, and its size.
    const auto host_says = [&](const std::string& line) {
        return host->output().find(line + "\n") != std::string::npos ||
               host->output().find(line + "\r\n") != std::string::npos;
    };
    EXPECT_TRUE(wait_until([&] { return host_says("child 200x150"); }, 2min, 200ms))
        << "no preview of the window's size in it: " << host->output() << saver->errors();
    xdotool({"windowsize", "--sync", host_window, "400", "300"});
    EXPECT_TRUE(wait_until([&] { return host_says("child 400x300"); }, 2min, 200ms))
        << "the preview did not follow the new size: " << host->output();

    std::string problem;
    ASSERT_TRUE(request_window_close(display_->name(), std::stoul(host_window), problem)) << problem;
    const auto status = saver->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "the preview still ran a minute after its window went";
    EXPECT_EQ(*status, 0) << saver->errors();
    EXPECT_TRUE(host->wait_for(60s).has_value());
}

INSTANTIATE_TEST_SUITE_P(Windows, WinePreview,
                         testing::Values(PreviewSpelling{"handle apart", false},
                                         PreviewSpelling{"handle after a colon", true}),
                         [](const testing::TestParamInfo<PreviewSpelling>& info) {
                             return test_name(info.param.what);
                         });

struct HandleRefusal {
    const char* what;
    std::string handle;  // as typed after /p
    std::string quoted;  // as the message shows it
};

class WinePreviewRefusal : public WineScreensaver, public testing::WithParamInterface<HandleRefusal> {};

TEST_P(WinePreviewRefusal, IsOneLineQuotingTheHandleAsTyped) {
    const HandleRefusal& c = GetParam();
    const auto saver = start_saver({"/p", c.handle});
    const auto status = saver->wait_for(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(saver->errors(), "linetrail.scr: /p: expected a window handle, not " + c.quoted + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WinePreviewRefusal,
    testing::Values(HandleRefusal{"a negative number", "-2", "'-2'"},
                    HandleRefusal{"a number past 32 bits", "4294967296", "'4294967296'"},
                    HandleRefusal{"escape and bell bytes", "12\x1b[2J\a", "'12\\e[2J\\x07'"},
                    HandleRefusal{"text", "window", "'window'"}),
    [](const testing::TestParamInfo<HandleRefusal>& info) { return test_name(info.param.what); });

TEST_F(WineScreensaver, SettingsKeepTheSpeedTheFullScreenRunReads) {
    const auto settings = start_saver({"/c"});
    const std::string dialog = wait_for_window("Linetrail settings");
    ASSERT_FALSE(dialog.empty()) << "no settings dialog";
    xdotool({"windowfocus", "--sync", dialog});
    // A speed out of range is refused and the dialog stays.
    xdotool({"type", "--window", dialog, "9999"});
    xdotool({"key", "--window", dialog, "Return"});
    xdotool({"key", "--window", dialog, "ctrl+a"});
    xdotool({"type", "--window", dialog, "1234"});
    xdotool({"key", "--window", dialog, "Return"});
    const auto status = settings->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "the dialog still open a minute after OK";
    EXPECT_EQ(*status, 0) << settings->errors();
    EXPECT_EQ(registry_speed(), "0x4d2");  // 1234

    const auto saver = start_saver({"/s"});
    ASSERT_FALSE(wait_for_saver().empty()) << "the saver drew nothing at the saved speed";
    xdotool({"key", "a"});
    const auto ended = saver->wait_for(60s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 0) << saver->errors();
}

// Every control of the settings dialog holds its whole text in the font
// it is drawn in, inside the dialog and clear of the others, as an outside
// program measures them (dialog-fit.exe): at first, and once the dialog has
// said why a speed was refused.
TEST_F(WineScreensaver, SettingsDialogHoldsEveryControlsText) {
    const auto settings = start_saver({"/c"});
    const std::string dialog = wait_for_window("Linetrail settings");
    ASSERT_FALSE(dialog.empty()) << "no settings dialog";
    const auto measure = [&] {
        const auto fit = start(LINETRAIL_DIALOG_FIT, {"Linetrail settings"});
        const auto status = fit->wait_for(2min);
        EXPECT_TRUE(status.has_value()) << "dialog-fit did not end";
        EXPECT_EQ(status.value_or(-1), 0) << fit->output() << fit->errors();
        return without_carriage_returns(fit->output());
    };
    const std::string first = measure();
    EXPECT_NE(first.find("\"Speed, in steps a second (30 to 3000; 300 is the original pace):\""),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("Button \"Cancel\""), std::string::npos) << first;

    xdotool({"windowfocus", "--sync", dialog});
    xdotool({"key", "--window", dialog, "ctrl+a"});
    xdotool({"type", "--window", dialog, "9999"});
    xdotool({"key", "--window", dialog, "Return"});
    std::string refused;
    EXPECT_TRUE(wait_until(
        [&] {
            refused = measure();
            return refused.find("The speed is a whole number from 30 to 3000.") != std::string::npos;
        },
        2min, 200ms))
        << refused;

    xdotool({"key", "--window", dialog, "Escape"});
    const auto status = settings->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "the dialog still open a minute after Esc";
    EXPECT_EQ(*status, 0) << settings->errors();
}

// The look chosen in the dialog is kept beside the speed, and the full-screen
// run draws in it: crt at 1280x1024 is 4 rows a screen row, 1066x800 at
// 107,112, black around, with colours the palette has not.
TEST_F(WineScreensaver, SettingsKeepTheLookTheFullScreenRunDraws) {
    // The prefix is shared: the other tests' saver runs in the sharp look.
    struct LookForgotten {
        ~LookForgotten() {
            run_to_end({"wine", "reg", "delete", "HKCU\\Software\\Linetrail", "/v", "Look", "/f"},
                       wine_options(), 2min);
        }
    } forgotten;
    const auto settings = start_saver({"/c"});
    const std::string dialog = wait_for_window("Linetrail settings");
    ASSERT_FALSE(dialog.empty()) << "no settings dialog";
    xdotool({"windowfocus", "--sync", dialog});
    // From the speed to the look, and two down from sharp.
    xdotool({"key", "--window", dialog, "Tab"});
    xdotool({"key", "--window", dialog, "Down"});
    xdotool({"key", "--window", dialog, "Down"});
    xdotool({"key", "--window", dialog, "Return"});
    const auto status = settings->wait_for(60s);
    ASSERT_TRUE(status.has_value()) << "the dialog still open a minute after OK";
    EXPECT_EQ(*status, 0) << settings->errors();
    const RunResult query =
        run_to_end({"wine", "reg", "query", "HKCU\\Software\\Linetrail", "/v", "Look"}, wine_options(), 2min);
    EXPECT_NE(query.out.find("REG_SZ    crt"), std::string::npos) << query.out;

    const auto saver = start_saver({"/s"});
    const std::string window = wait_for_saver();
    ASSERT_FALSE(window.empty()) << "the saver drew nothing";
    const auto in_crt_look = [&] {
        const auto shot = shot_of(window);
        if (!shot || shot->width != 1280 || shot->height != 1024) return false;
        bool mixed = false;
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < 1280; ++x) {
                const std::uint32_t pixel = shot->at(x, y);
                const bool inside = x >= 107 && x < 107 + 1066 && y >= 112 && y < 112 + 800;
                if (!inside && pixel != kBlack) return false;
                if (inside && pixel != kBlack && pixel != kGreen && pixel != kRed && pixel != kBrown)
                    mixed = true;
            }
        }
        return mixed;
    };
    EXPECT_TRUE(wait_until(in_crt_look, 60s, 200ms)) << "the full-screen run is not in the crt look";
    xdotool({"key", "a"});
    const auto ended = saver->wait_for(60s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 0) << saver->errors();
}

// The screen as the full-screen saver shows it: 1280x1024 holds the 4:3
// picture at 1280x960, centred.
constexpr PicturePlace kFullScreenPicture{0, 32, 1280, 960};

// The machine a run started at `time` has: the seconds of the clock pick
// the run, and they are the same in every time zone.
std::string machine_clock_at(std::time_t time) {
    std::ostringstream clock;
    clock << "--clock=00:00:" << std::setw(2) << std::setfill('0') << time % 60;
    return clock.str();
}

TEST_F(WineScreensaver, TheFullScreenRunGoesAtTheSpeedTheSettingsSaved) {
    // The slowest speed: a run that went at the default 300 would be many
    // steps ahead of it within a second.
    save_speed_in_dialog("30");
    ASSERT_EQ(registry_speed(), "0x1e");
    constexpr int kSpeed = 30;

    const std::time_t launched = std::time(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const auto saver = start_saver({"/s"});
    ASSERT_FALSE(wait_for_saver().empty()) << "the saver drew nothing";
    const std::string window = wait_for_window("Linetrail");

    // The run is the one of the seconds of its start, some time from now
    // back to the launch; its screens are told apart from the other runs'.
    std::vector<std::unique_ptr<HeadlessSteps>> runs;
    for (std::time_t second = launched - 1; second <= std::time(nullptr) + 1; ++second)
        runs.push_back(std::make_unique<HeadlessSteps>(std::vector<std::string>{machine_clock_at(second)}));
    std::optional<XwdImage> shot;
    std::string problem;
    HeadlessSteps* run = nullptr;
    int first_step = 0;
    std::chrono::steady_clock::time_point first_taken;
    ASSERT_TRUE(wait_until(
        [&] {
            first_taken = std::chrono::steady_clock::now();
            shot = shot_of(window);
            if (!shot || shot->width != 1280 || shot->height != 1024) return false;
            for (const auto& candidate : runs) {
                const std::vector<int> steps =
                    candidate->steps_shown(*shot, kFullScreenPicture, steps_by(started, kSpeed), problem);
                if (steps.empty()) continue;
                run = candidate.get();
                first_step = steps.back();
                return true;
            }
            return false;
        },
        2min, 200ms))
        << "the saver never showed the screen of a step a run at " << kSpeed
        << " steps a second can have reached " << problem;
    const auto screen = run->snapshot(first_step, problem);
    ASSERT_TRUE(screen) << problem;
    EXPECT_EQ(describe_centre_difference(*shot, kFullScreenPicture, *screen), "") << "step " << first_step;

    // Three seconds' steps on, at that pace: a pace is never ahead of real
    // time, and it makes up at most a moment it fell behind.
    int later_step = 0;
    std::chrono::milliseconds taken{0};
    ASSERT_TRUE(wait_until(
        [&] {
            shot = shot_of(window);
            taken = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                          first_taken);
            if (!shot || shot->width != 1280 || shot->height != 1024) return false;
            const std::vector<int> steps =
                run->steps_shown(*shot, kFullScreenPicture, steps_by(started, kSpeed), problem);
            if (steps.empty()) return false;
            later_step = steps.front();
            return later_step >= first_step + 3 * kSpeed;
        },
        2min, 500ms))
        << "the saver did not get three seconds' steps past step " << first_step << " " << problem;
    EXPECT_LE(later_step - first_step, kSpeed * (taken.count() + 1000) / 1000)
        << "from step " << first_step << " to " << later_step << " in " << taken.count() << " ms";

    xdotool({"key", "a"});
    const auto ended = saver->wait_for(60s);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 0) << saver->errors();
}

}  // namespace
}  // namespace linetrail::test_support
