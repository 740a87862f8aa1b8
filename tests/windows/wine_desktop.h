// A virtual X display (Xvfb) for a suite of Windows programs under Wine:
// the prefix's Wine server is ended before and after the suite, so its
// desktop process is the one on this display. Windows are found by title
// and waited for until they have drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "palette_colours.h"
#include "wait_until.h"
#include "wine_run.h"
#include "x_server.h"

namespace linetrail::test_support {

// Ends the prefix's Wine server and waits until it is gone: a wine started
// while a killed server is still going away finds its socket, fails to be
// served and exits 1 at once, which the next test would take for the
// program's failure.
inline void stop_wine_server() {
    run_to_end({"wineserver", "-k"}, wine_options(), std::chrono::minutes(2));
    run_to_end({"wineserver", "-w"}, wine_options(), std::chrono::minutes(2));
}

class WineDesktop : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (wine_is_ready() && tool_exists("Xvfb") && tool_exists("xdotool") && tool_exists("xwd")) {
            stop_wine_server();
            display_ = new XServer(XServerOptions{.width = 1280, .height = 1024, .connect = false});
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

    ProcessOptions on_display() const {
        ProcessOptions options = wine_options();
        options.removed_environment.clear();
        options.added_environment["DISPLAY"] = display_->name();
        return options;
    }

    // `program` (a Windows program's path) under Wine on the display.
    std::unique_ptr<ChildProcess> start(const std::string& program,
                                        const std::vector<std::string>& arguments) {
        std::vector<std::string> words{"wine", program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(words, on_display());
    }

    std::optional<std::string> xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        return x_tool_output(display_->name(), arguments);
    }

    std::optional<XwdImage> shot_of(const std::string& window) {
        return screenshot(display_->name(), window);
    }

    // The visible window titled exactly `title`, once there; empty if none
    // came. Wine starts slowly on a busy machine.
    std::string wait_for_window(const std::string& title) {
        std::string id;
        wait_until(
            [&] {
                const auto found = xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
                if (!found || found->empty()) return false;
                id = found->substr(0, found->find('\n'));
                return true;
            },
            std::chrono::minutes(2), std::chrono::milliseconds(200));
        return id;
    }

    static bool drew_something(const XwdImage& image) {
        return std::any_of(image.pixels.begin(), image.pixels.end(),
                           [](std::uint32_t pixel) { return pixel != kBlack; });
    }

    // The window titled `title` once it shows the animation: found, mapped
    // and drawn in.
    std::string wait_for_drawn_window(const std::string& title) {
        std::string id;
        const bool drawn = wait_until(
            [&] {
                id = wait_for_window(title);
                const auto shot = id.empty() ? std::nullopt : shot_of(id);
                return shot && drew_something(*shot);
            },
            std::chrono::minutes(2), std::chrono::milliseconds(200));
        return drawn ? id : std::string();
    }

    static XServer* display_;
};

inline XServer* WineDesktop::display_ = nullptr;

}  // namespace linetrail::test_support
