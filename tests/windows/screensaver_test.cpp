// linetrail.scr under Wine on a virtual X display, started as Windows starts
// screensavers: /s covers the screen and ends when the user comes back, /p
// puts its picture in a preview window at its size until the window goes, and /c
// keeps the speed in the user's registry.
#include <gtest/gtest.h>

#include "close_request.h"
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

}  // namespace
}  // namespace linetrail::test_support
