// Screensaver mode: the virtual PC's monitor drawn into a window someone
// else owns, as every X screensaver program does. The screensaver daemon
// names its window in XSCREENSAVER_WINDOW (--root), a settings dialog its
// preview (--window-id). The picture follows the window's size; keyboard and
// mouse belong to the daemon and are never read; the run ends quietly on a
// stop signal or when the window goes away.
//
// Plain Xlib rather than SDL: SDL takes no structure events on a window it
// adopts, so it would never see the daemon resize or destroy it, and Xlib's
// default error handler would end the process on a wrong window id.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "host/config/display_options.h"
#include "host/frontends/front_end.h"
#include "host/picture/monitor_picture.h"
#include "host/picture/picture_drawer.h"
#include "host/signals/broken_pipe_ignored.h"
#include "host/x_server/x_error_trap.h"
#include "host/x_server/x_picture_buffer.h"

namespace linetrail::host {

class ScreensaverFrontEnd : public FrontEnd {
  public:
    // Finds the window and gets ready to draw in it; null, with a one-line
    // reason, when the id is wrong or the display cannot be reached.
    static std::unique_ptr<ScreensaverFrontEnd> open(const FrontEndOptions& options, std::string& error);
    ~ScreensaverFrontEnd() override;

    std::optional<int> service(pc::VirtualPc& pc, bool frame_due) override;
    void close() override;
    // The daemon ends a screensaver with a signal: that is how it is meant
    // to end, not a failure.
    int status_after_stop_signal(int signal_number) const override;

  private:
    ScreensaverFrontEnd(Display* display, Window window, const XWindowAttributes& attributes, int scale,
                        bool stretch, std::unique_ptr<BrokenPipeIgnored> broken_pipe_ignored);

    // False once the window is gone.
    bool handle_events();
    void present(const pc::VirtualPc& pc);

    Display* display_;
    Window window_;
    std::unique_ptr<XErrorTrap> errors_;
    int (*previous_io_error_handler_)(Display*) = nullptr;
    std::unique_ptr<XPictureBuffer> buffer_;
    int scale_;
    bool stretch_;
    int window_width_;
    int window_height_;
    PictureDrawer drawer_;
    bool needs_redraw_ = true;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    MonitorPicture picture_;
    bool closed_ = false;
    // From before the connection is opened until it is closed.
    std::unique_ptr<BrokenPipeIgnored> broken_pipe_ignored_;
};

}  // namespace linetrail::host
