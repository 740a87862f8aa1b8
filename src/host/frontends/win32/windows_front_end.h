// The virtual PC's monitor and keyboard in a Win32 window: the picture as a
// 32-bit DIB of the monitor's own size, stretched by GDI (nearest
// neighbour) into the window's 4:3 place with black bars around it. F11 or
// Alt+Enter toggles full screen, F12 saves a screenshot in the Pictures
// folder, and the close box ends the run with status 0.
//
// As a screensaver (screensaver mode's options) it covers the whole virtual
// screen, every monitor, with the cursor hidden, and ends quietly on a key,
// a click or a mouse move of more than a few pixels; or it draws into the
// preview window it is given, at that window's size, until the window goes.
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/config/display_options.h"
#include "host/frontends/front_end.h"
#include "host/frontends/win32/windows_look_picture.h"
#include "host/picture/look.h"

namespace linetrail::host {

class WindowsFrontEnd : public FrontEnd {
  public:
    // Opens the window; null, with a reason, when it cannot.
    static std::unique_ptr<WindowsFrontEnd> open(const FrontEndOptions& options, std::string& error);
    ~WindowsFrontEnd() override;
    std::optional<int> service(pc::VirtualPc& pc, bool frame_due) override;
    void close() override;
    // A screensaver stopped ends quietly.
    int status_after_stop_signal(int signal_number) const override;

  private:
    enum class Mode { window, screensaver, preview };
    WindowsFrontEnd(Mode mode, int scale);
    bool create(const FrontEndOptions& options, std::string& error);
    void mouse_moved(LPARAM l_param);
    // False once the preview's parent window is gone.
    bool follow_preview_window();
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param);
    LRESULT handle(UINT message, WPARAM w_param, LPARAM l_param);
    void key_down(LPARAM l_param);
    void present(const pc::VirtualPc& pc);
    void paint(HDC device);
    void toggle_fullscreen();
    void restore_title();
    // F9: the next look, said in the title for a while.
    void change_look();

    Mode mode_;
    HWND window_ = nullptr;
    HWND preview_parent_ = nullptr;
    int scale_;
    bool stretch_ = false;  // the picture fills the window, not 4:3
    Look look_ = Look::sharp;
    WindowsLookPicture look_picture_;
    std::optional<POINT> first_mouse_;
    bool cursor_hidden_ = false;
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
