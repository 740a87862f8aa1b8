// The virtual PC's monitor and keyboard in a window of the desktop. The
// picture is scaled into the window's own pixels here, rows that changed
// only: cheaper than a renderer on a desktop without graphics hardware, and
// cheap enough on one with it. On an X server that shares memory the pixels
// are put by us, without the round trip SDL makes after every update.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/config/display_options.h"
#include "host/frontends/front_end.h"
#include "host/frontends/window/pointer_visibility.h"
#include "host/frontends/window/x_input_check.h"
#include "host/picture/monitor_picture.h"
#include "host/picture/picture_drawer.h"
#include "host/signals/broken_pipe_ignored.h"

namespace linetrail::host {

class XPictureBuffer;

// Whether a window can be opened: a graphical display is named in the
// environment and the video system starts on it.
bool window_display_reachable();

class WindowFrontEnd : public FrontEnd {
  public:
    // Whether the video system starts on the desktop the environment names
    // (in a few seconds at most); false with a one-line reason when not.
    static bool available(std::string& error);
    // Opens the window; null, with a reason, when it cannot.
    static std::unique_ptr<WindowFrontEnd> open(const FrontEndOptions& options, std::string& error);
    ~WindowFrontEnd() override;

    std::optional<int> service(pc::VirtualPc& pc, bool frame_due) override;
    void close() override;
    int take_record_requests() override;
    void tell(const std::string& line) override;
    void show_recording(bool recording) override;

  private:
    WindowFrontEnd(SDL_Window* window, int scale, bool stretch,
                   std::unique_ptr<BrokenPipeIgnored> broken_pipe_ignored);

    // False once the window has been closed.
    bool handle_events(pc::VirtualPc& pc);
    void present(const pc::VirtualPc& pc);
    void present_on_x();
    void present_on_surface();
    // Draws what changed since the window's pixels last showed the picture
    // (all of it when their size changed); the rectangles to put.
    const std::vector<PictureRect>& draw(const WindowPixels& pixels);
    void toggle_fullscreen();
    // Hides or shows the pointer as full screen and the mouse's moves ask.
    void update_pointer();
    // F12: saves the screen and says where in the title for a while.
    void take_screenshot(const pc::VirtualPc& pc);
    void restore_title();
    // F9: the next look, said in the title for a while.
    void change_look();
    // The surface to draw in: the window's, or a 32-bit one of ours when the
    // window's pixels have another layout.
    SDL_Surface* drawing_surface(SDL_Surface* window_surface);

    SDL_Window* window_;
    XInputCheck input_check_;
    // About a tenth of a second.
    static constexpr int kFramesBetweenPumps = 6;
    int frames_since_pumped_ = 0;
    SDL_Surface* converted_ = nullptr;
    // The window's pixels when they are put by us, else null.
    std::unique_ptr<XPictureBuffer> x_pixels_;
    int scale_;
    bool stretch_;
    PictureDrawer drawer_;
    std::vector<SDL_Rect> changed_rects_;
    int surface_width_ = 0;
    int surface_height_ = 0;
    // Dropped when the front end is closed: a stop signal after that (a
    // file being written that blocks) ends the process at once.
    bool needs_redraw_ = true;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    MonitorPicture picture_;
    bool closed_ = false;
    static constexpr std::chrono::seconds kMessageTime{4};
    std::optional<std::chrono::steady_clock::time_point> title_shown_until_;
    int record_requests_ = 0;  // Shift+F12 presses not yet taken
    bool recording_ = false;   // the title says so
    PointerVisibility pointer_;
    bool pointer_shown_ = true;
    // From before the video system starts until it is shut down (or, with
    // the connection lost, to the end).
    std::unique_ptr<BrokenPipeIgnored> broken_pipe_ignored_;
};

}  // namespace linetrail::host
