/*
 * Starts a private Xvfb, learns its display number through a pipe and opens an Xlib connection to
 * it. Plain windows are made and changed over a connection handed to them, and screenshots run
 * `xwd` against a display by name. A window must be destroyed before the connection it uses is
 * closed.
 */
#include "x_server.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace linetrail::testing_support {

XServer::XServer() {
    if (!tool_exists("Xvfb")) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    // The pipe is made without close-on-exec, so Xvfb inherits the write end under the same
    // number. Our copy is closed right after, so a server that dies gives end of file instead of a
    // 30-second wait.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp", "-ac", "-br", "-noreset"});
    ::close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && ::poll(&ready, 1, 30'000) > 0) {
        char buffer[32];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) return;
    name_ = ":" + number.substr(0, number.find('\n'));
    connection_ = XOpenDisplay(name_.c_str());
    if (connection_ == nullptr) name_.clear();
}

XServer::~XServer() {
    stop();
}

void XServer::stop() {
    // Closed before the server goes: Xlib's default handler for a lost connection exits the
    // process.
    if (connection_ != nullptr) XCloseDisplay(connection_);
    connection_ = nullptr;
    server_.reset();
}

PlainWindow::PlainWindow(Display* display, int width, int height)
    : display_(display),
      window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, BlackPixel(display, 0))) {
    XMapWindow(display_, window_);
    XSync(display_, False);
}

PlainWindow::~PlainWindow() {
    destroy();
}

std::string PlainWindow::id_text() const {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window_);
    return text;
}

void PlainWindow::resize(int width, int height) {
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

void PlainWindow::destroy() {
    // Zero marks a destroyed window, so the destructor may follow an explicit call.
    if (window_ == 0) return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
}

// The union over all clients, so it shows what another program selected on this window.
long PlainWindow::all_event_masks() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    return attributes.all_event_masks;
}

std::optional<XwdImage> screenshot(const std::string& display, const std::string& window) {
    std::vector<std::string> command{"env", "DISPLAY=" + display, "xwd", "-silent"};
    if (window == "root") {
        command.push_back("-root");
    } else {
        command.insert(command.end(), {"-id", window});
    }
    const auto dump = run_tool(command);
    if (!dump) return std::nullopt;
    std::string problem;
    return read_xwd(*dump, problem);
}

}  // namespace linetrail::testing_support
