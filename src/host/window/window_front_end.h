// The virtual PC's monitor and keyboard in a window of the desktop.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "host/front_end.h"
#include "host/front_ends/stop_signals.h"

namespace linetrail::host {

// Whether a window can be opened: a graphical display is named in the
// environment and the video system starts on it.
bool window_display_reachable();

class WindowFrontEnd : public FrontEnd {
  public:
    // Opens the window; null, with a reason, when it cannot.
    static std::unique_ptr<WindowFrontEnd> open(const FrontEndOptions& options, std::string& error);
    ~WindowFrontEnd() override;

    void service(pc::VirtualPc& pc, bool frame_due) override;
    void close() override;

  private:
    WindowFrontEnd(SDL_Window* window, SDL_Renderer* renderer, int scale);

    void handle_events(pc::VirtualPc& pc);
    void present(const pc::VirtualPc& pc);
    void toggle_fullscreen();
    bool make_texture(int width, int height);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int texture_width_ = 0;
    int texture_height_ = 0;
    int scale_;
    StopSignals stop_signals_;
    bool needs_redraw_ = true;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    pc::Screen screen_;
    pc::Screen shown_screen_;
    bool closed_ = false;
};

}  // namespace linetrail::host
