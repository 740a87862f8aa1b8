// The fixture for a suite of tests on a virtual X display: the X tools they
// need (the suite skips where one is missing), one Xvfb for the whole suite
// or one for each test (for tests that stop or kill it under the program),
// and the program started on it, its windows found and their pictures taken.
//
// A suite names what it needs in a static `display_needs()`:
//
//     class RealWindow : public XDisplayTest<RealWindow> {
//       public:
//         static XDisplayNeeds display_needs() { return {.server = {}, .tools = {"xdotool", "xwd"}}; }
//     };
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "linetrail_binary.h"
#include "x_server.h"
#include "xwd_image.h"

namespace linetrail::test_support {

struct XDisplayNeeds {
    XServerOptions server;
    // The X tools the tests run, besides Xvfb.
    std::vector<std::string> tools;
    // A server for each test rather than one for the suite.
    bool server_per_test = false;
};

template <typename Suite>
class XDisplayTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        const XDisplayNeeds needs = Suite::display_needs();
        missing_ = missing_x_tool(needs.tools);
        if (missing_.empty() && !needs.server_per_test) shared_ = new XServer(needs.server);
    }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }
    void SetUp() override {
        if (!missing_.empty()) GTEST_SKIP() << "needs " << missing_;
        if (shared_ == nullptr) own_ = std::make_unique<XServer>(Suite::display_needs().server);
        ASSERT_FALSE(server().name().empty()) << server().problem();
    }
    void TearDown() override {
        // A stopped server must be able to take the signals that end it.
        if (own_ && own_->process() != nullptr) own_->process()->send_signal(SIGCONT);
    }

    XServer& server() const { return shared_ != nullptr ? *shared_ : *own_; }
    const std::string& display() const { return server().name(); }
    Display* connection() const { return server().connection(); }

    // The program on the display, with `added` in its environment too, and
    // its output in `log_file` when one is given (captured otherwise).
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments,
                                        const Environment& added = {},
                                        const std::string& log_file = {}) const {
        ProcessOptions options = on_the_display(display());
        for (const auto& [name, value] : added) options.added_environment[name] = value;
        options.log_file = log_file;
        return std::make_unique<ChildProcess>(linetrail_command(arguments), options);
    }

    std::optional<std::string> xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        return x_tool_output(display(), arguments);
    }
    // Gives `window` the keyboard's focus, then types `keys` (xdotool's names).
    void type_into(const std::string& window, const std::vector<std::string>& keys) const {
        xdotool({"mousemove", "--window", window, "100", "100"});
        xdotool({"windowfocus", "--sync", window});
        std::vector<std::string> command{"key"};
        command.insert(command.end(), keys.begin(), keys.end());
        xdotool(command);
    }

    std::optional<XwdImage> screenshot(const std::string& window) const {
        return test_support::screenshot(display(), window);
    }
    std::optional<XwdImage> wait_for_picture(const std::string& window,
                                             const std::function<bool(const XwdImage&)>& good) const {
        return test_support::wait_for_picture(display(), window, good);
    }
    std::string wait_for_window() const { return test_support::wait_for_window(display()); }
    std::string wait_for_drawn_window() const { return test_support::wait_for_drawn_window(display()); }

  private:
    static inline std::string missing_;
    static inline XServer* shared_ = nullptr;
    std::unique_ptr<XServer> own_;
};

}  // namespace linetrail::test_support
