// A virtual X display of the tests' own (Xvfb), open to every local user so
// that a screensaver daemon running as another user can reach it; the server
// itself, for tests that stop or kill it under the program; and plain
// windows on it that the tests make, resize and destroy as a daemon or a
// settings dialog would.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_directory.h"
#include "xwd_image.h"

namespace linetrail::test_support {

struct XServerOptions {
    // The screen's size: the program sizes its window by the desktop's.
    int width = 1024;
    int height = 768;
    // A connection of the test's own (XServer::connection). Tests that stop
    // or kill the server under the program go without: Xlib ends the process
    // whose server has gone away, and waits for ever on one that is stopped.
    bool connect = true;
    // Whether the server offers shared memory (MIT-SHM) to put pictures
    // through; without it everything goes through the socket.
    bool shared_memory = true;
};

class XServer {
  public:
    // name() is empty when Xvfb did not start (or could not be reached), and
    // problem() says why.
    explicit XServer(const XServerOptions& options = {});
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();
    const std::string& name() const { return name_; }
    const std::string& problem() const { return problem_; }
    Display* connection() const { return connection_; }
    // The server's process, to stop, continue or kill it; null once stop()
    // has ended it, or when it did not start.
    ChildProcess* process() const { return server_.get(); }
    // Ends the server, as when the desktop's session ends.
    void stop();

  private:
    ScratchDirectory files_;  // the display number it picked, and its log
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    std::string problem_;
    Display* connection_ = nullptr;
};

// A black, mapped top-level window; destroyed with the object unless the
// test destroyed it first.
class PlainWindow {
  public:
    PlainWindow(Display* display, int width, int height);
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    ~PlainWindow();
    Window id() const { return window_; }
    std::string id_text() const;  // as 0x... hex
    void resize(int width, int height);
    void destroy();
    // The server ended and took the window with it: nothing left to destroy.
    void forget() { window_ = 0; }
    // The events all clients together have asked for on the window.
    long all_event_masks() const;

  private:
    Display* display_;
    Window window_;
};

// In a sanitizer build the desktop's libraries, which the program loads and
// unloads at run time, leave allocations behind that cannot be told apart
// from ours once unloaded: leaks are looked for in the other tests, not in
// the processes that talk to an X server. ASAN_OPTIONS as ours, with leak
// checks off.
std::string asan_options_without_leak_checks();

// Our environment, with DISPLAY set to `display` and leak checks off.
ProcessOptions on_the_display(const std::string& display);

// What an X tool run on `display` printed, once it ended with status 0.
std::optional<std::string> x_tool_output(const std::string& display,
                                         const std::vector<std::string>& arguments);

// Whether Xvfb and each of `tools` are on our PATH: the first missing, or
// empty when all are there.
std::string missing_x_tool(const std::vector<std::string>& tools);

// A dump of `window` ("root" for the root window) on `display`.
std::optional<XwdImage> screenshot(const std::string& display, const std::string& window);

// Anything but the black of an empty screen: the run has drawn.
bool drew_something(const XwdImage& image);

// How long a window gets to come up, draw or change: long enough for a
// machine busy with other tests.
inline constexpr std::chrono::seconds kXWait{30};

// The id of the program's own top-level window on `display`, once it
// is there; empty when none came.
std::string wait_for_window(const std::string& display);

// The id of that window once it shows the animation; empty when it never
// did. A window found by its title may not be mapped yet (it cannot take
// the focus, and keys sent to it are lost) nor the program past its set-up;
// a drawn line means both are done.
std::string wait_for_drawn_window(const std::string& display);

// A screenshot of `window` that `good` accepts, the first one seen.
std::optional<XwdImage> wait_for_picture(const std::string& display, const std::string& window,
                                         const std::function<bool(const XwdImage&)>& good);

}  // namespace linetrail::test_support
