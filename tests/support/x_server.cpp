/*
 * Starts an Xvfb process for a test and runs X command-line tools against it. The constructor
 * launches the server, polls a file for the display number and publishes the name as its last
 * step. The free functions take that name and reach the display through child processes, so they
 * work without an Xlib connection. The waits build on each other: window search, then repeated xwd
 * dumps parsed by read_xwd, until a predicate accepts one. PlainWindow instead draws through a
 * borrowed Display, which must stay open for as long as the window is used.
 */
#include "x_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "file_contents.h"
#include "palette_colours.h"
#include "wait_until.h"
#include "window_title.h"

namespace linetrail::test_support {

using namespace std::chrono_literals;

XServer::XServer(const XServerOptions& options) {
    if (!tool_exists("Xvfb")) {
        problem_ = "Xvfb is not installed";
        return;
    }
    // The server picks a free display number itself and writes it to
    // descriptor 3 once it accepts clients.
    ProcessOptions files;
    files.log_file = files_.file("xvfb.log");
    files.descriptor_3_file = files_.file("display");
    // Width, height and depth in one word: the default options give "1024x768x24".
    const std::string screen =
        std::to_string(options.width).append("x").append(std::to_string(options.height)).append("x24");
    try {
        // -br paints the root black, which drew_something relies on when given a root dump.
        // -noreset keeps the server's state when its last client leaves, which happens between
        // tool runs if the test holds no connection.
        std::vector<std::string> command{"Xvfb",      "-displayfd", "3",   "-screen", "0",       screen,
                                         "-nolisten", "tcp",        "-ac", "-br",     "-noreset"};
        if (!options.shared_memory) command.insert(command.end(), {"-extension", "MIT-SHM"});
        server_ = std::make_unique<ChildProcess>(command, files);
    } catch (const std::runtime_error& error) {
        problem_ = error.what();
        return;
    }
    std::string number;
    const bool ready = wait_until(
        [&] {
            number = read_file(files_.file("display"));
            // The newline marks the number as complete: "9" may be the start of "99\n". A server
            // that has already exited ends the wait too, so a failed start is reported at once and
            // not after 30 seconds.
            return (!number.empty() && number.back() == '\n') || server_->poll().has_value();
        },
        30s);
    // Checked again because the wait also succeeds when the server exits without a complete
    // number.
    if (!ready || number.empty() || number.back() != '\n') {
        problem_ = std::string("Xvfb did not start: ").append(read_file(files_.file("xvfb.log")));
        return;
    }
    // Drops the newline: "99\n" becomes ":99".
    const std::string name = std::string(":").append(number, 0, number.size() - 1);
    if (!options.connect) {
        name_ = name;
        return;
    }
    connection_ = XOpenDisplay(name.c_str());
    // The server keeps running here until stop() or the destructor, but name_ stays empty, so
    // callers still see a failure.
    if (connection_ == nullptr) {
        problem_ = std::string("cannot connect to Xvfb on ").append(name);
        return;
    }
    name_ = name;
}

XServer::~XServer() {
    stop();
}

void XServer::stop() {
    // The connection closes while the server is still there; Xlib ends a process whose server has
    // gone. Clearing both members makes a second call, such as the destructor's, do nothing.
    if (connection_ != nullptr) XCloseDisplay(connection_);
    connection_ = nullptr;
    server_.reset();
}

PlainWindow::PlainWindow(Display* display, int width, int height)
    : display_(display),
      window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, BlackPixel(display, 0))) {
    XMapWindow(display_, window_);
    // Xlib buffers requests; the sync waits until the server has handled them, so tools on other
    // connections can see the window on return.
    XSync(display_, False);
}

PlainWindow::~PlainWindow() {
    destroy();
}

std::string PlainWindow::id_text() const {
    char text[32];
    // 32 bytes are ample: "0x", 16 digits and the terminator take 19.
    std::snprintf(text, sizeof text, "0x%lx", window_);
    return text;
}

void PlainWindow::resize(int width, int height) {
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

void PlainWindow::destroy() {
    // Zero means already destroyed or forgotten, which lets the destructor follow either without
    // sending a stale id.
    if (window_ == 0) return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
}

long PlainWindow::all_event_masks() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    // The attribute your_event_mask would cover just this connection's own selection.
    return attributes.all_event_masks;
}

std::string asan_options_without_leak_checks() {
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string setting;
    if (options != nullptr) setting.append(options).append(":");
    // Goes last so that it overrides an earlier detect_leaks: "verbosity=1" becomes
    // "verbosity=1:detect_leaks=0".
    return setting.append("detect_leaks=0");
}

ProcessOptions on_the_display(const std::string& display) {
    ProcessOptions options;
    options.added_environment = {{"DISPLAY", display}, {"ASAN_OPTIONS", asan_options_without_leak_checks()}};
    return options;
}

std::optional<std::string> x_tool_output(const std::string& display,
                                         const std::vector<std::string>& arguments) {
    const RunResult run = run_to_end(arguments, on_the_display(display));
    // An unfinished run and a non-zero status look the same to callers; the polling ones simply
    // try again.
    if (!run.finished || run.exit_status != 0) return std::nullopt;
    return run.out;
}

std::optional<XwdImage> screenshot(const std::string& display, const std::string& window) {
    std::vector<std::string> command{"xwd", "-silent"};
    if (window == "root") {
        command.push_back("-root");
    } else {
        command.insert(command.end(), {"-id", window});
    }
    const auto dump = x_tool_output(display, command);
    if (!dump) return std::nullopt;
    std::string problem;
    // The reason for a rejected dump is dropped, so it reads like a failed xwd run.
    return read_xwd(*dump, problem);
}

std::string missing_x_tool(const std::vector<std::string>& tools) {
    if (!tool_exists("Xvfb")) return "Xvfb";
    for (const std::string& tool : tools) {
        if (!tool_exists(tool)) return tool;
    }
    return "";
}

bool drew_something(const XwdImage& image) {
    // An image without pixels counts as not drawn.
    return std::any_of(image.pixels.begin(), image.pixels.end(),
                       [](std::uint32_t pixel) { return pixel != kBlack; });
}

std::string wait_for_window(const std::string& display) {
    std::string id;
    wait_until(
        [&] {
            const auto found = x_tool_output(display, {"xdotool", "search", "--name", kWindowTitlePattern});
            if (!found || found->empty()) return false;
            // xdotool prints one id per line; the first match is taken. Without a newline, find
            // gives npos and substr keeps the whole text.
            id = found->substr(0, found->find('\n'));
            return true;
        },
        kXWait, 100ms);
    return id;
}

std::string wait_for_drawn_window(const std::string& display) {
    const std::string window = wait_for_window(display);
    if (window.empty()) return window;
    // This second wait has its own kXWait, so the two together can take about twice that.
    return wait_for_picture(display, window, drew_something) ? window : std::string();
}

std::optional<XwdImage> wait_for_picture(const std::string& display, const std::string& window,
                                         const std::function<bool(const XwdImage&)>& good) {
    std::optional<XwdImage> shot;
    const bool seen =
        wait_until([&] { return (shot = screenshot(display, window)) && good(*shot); }, kXWait, 100ms);
    // After a timeout `shot` may still hold the last rejected picture, so `seen` decides.
    return seen ? shot : std::nullopt;
}

}  // namespace linetrail::test_support
