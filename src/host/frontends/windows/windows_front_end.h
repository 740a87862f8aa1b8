// The virtual PC's monitor and keyboard in a Win32 window: the picture as a
// 32-bit DIB of the monitor's own size, stretched by GDI (nearest
// neighbour) into the window's 4:3 place with black bars around it. F11 or
// Alt+Enter toggles full screen, F12 saves a screenshot in the Pictures
// folder, and the close box ends the run with status 0.
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/config/display_options.h"
#include "host/frontends/front_end.h"

namespace linetrail::host {

class WindowsFrontEnd : public FrontEnd {
  public:
    // Opens the window; null, with a reason, when it cannot.
    static std::unique_ptr<WindowsFrontEnd> open(const FrontEndOptions& options, std::string& error);
    ~WindowsFrontEnd() override;
    void service(pc::VirtualPc& pc, bool frame_due) override;
    void close() override;

  private:
    WindowsFrontEnd(int scale);
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param);
    LRESULT handle(UINT message, WPARAM w_param, LPARAM l_param);
    void key_down(LPARAM l_param);
    void present(const pc::VirtualPc& pc);
    void paint(HDC device);
    void toggle_fullscreen();
    void restore_title();

    HWND window_ = nullptr;
    int scale_;
    pc::VirtualPc* pc_ = nullptr;  // while service() runs, for the window procedure
    bool close_requested_ = false;
    bool screenshot_requested_ = false;
    std::vector<std::uint16_t> typed_;
    bool ctrl_break_ = false;
    bool fullscreen_ = false;
    WINDOWPLACEMENT placement_{};
    LONG_PTR windowed_style_ = 0;
    pc::Screen screen_;
    bool timer_period_set_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    static constexpr std::chrono::seconds kMessageTime{4};
    std::optional<std::chrono::steady_clock::time_point> title_shown_until_;
};

}  // namespace linetrail::host
