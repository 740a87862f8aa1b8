/*
 * Runs the machine's display and keyboard on a Win32 window whose messages are handled on the
 * thread that pumps them. The window procedure finds its object through the window's user data,
 * and most input is only noted there: key words, Ctrl-Break, a screenshot or a close. service()
 * empties the message queue first, then hands those notes to the machine, and draws last when a
 * frame is due. Painting reads the last rendered picture in screen_, so Windows can ask for a
 * repaint at a time when no machine is at hand.
 */
#include "host/frontends/windows/windows_front_end.h"

#include <timeapi.h>

#include "host/files/screenshot.h"
#include "host/frontends/windows/windows_key_map.h"
#include "host/picture/render_monitor.h"
#include "host/picture/text_cursor.h"
#include "host/picture/window_layout.h"
#include "host/text/wide_text.h"

namespace linetrail::host {
namespace {

constexpr const wchar_t* kClassName = L"linetrail";
constexpr const wchar_t* kTitle = L"linetrail";
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;

// The high bit means down. GetKeyState answers as of the last message taken from the queue, so the
// shifts match the key being handled even when the pump runs late.
bool key_held(int virtual_key) {
    return (::GetKeyState(virtual_key) & 0x8000) != 0;
}

// The low bit flips with each press, which is how the lock keys report on or off.
bool key_toggled(int virtual_key) {
    return (::GetKeyState(virtual_key) & 1) != 0;
}

pc::ShiftState shift_state() {
    return {.shift = key_held(VK_SHIFT),
            .ctrl = key_held(VK_CONTROL),
            .alt = key_held(VK_MENU),
            .caps_lock = key_toggled(VK_CAPITAL),
            .num_lock = key_toggled(VK_NUMLOCK)};
}

// Registers the window class once for the process. The flag is set only on success, so a later
// open() tries again after a failure.
bool register_class(std::string& error, WNDPROC procedure) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.hIcon = ::LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(1));
    window_class.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    window_class.lpszClassName = kClassName;
    if (::RegisterClassExW(&window_class) == 0) {
        error = "cannot open the window: " + system_error_text(::GetLastError());
        return false;
    }
    registered = true;
    return true;
}

}  // namespace

WindowsFrontEnd::WindowsFrontEnd(int scale) : scale_(scale) {}

std::unique_ptr<WindowsFrontEnd> WindowsFrontEnd::open(const FrontEndOptions& options, std::string& error) {
    if (!register_class(error, window_procedure)) return nullptr;
    // The object has to exist before the window does, because its address travels through
    // CreateWindowExW to the window procedure. On a later failure the unique_ptr destroys it.
    std::unique_ptr<WindowsFrontEnd> front_end(new WindowsFrontEnd(options.scale));
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const WindowSize usable{work.right - work.left, work.bottom - work.top};
    const WindowSize size = initial_window_size(options.scale, usable);
    // The wanted size is the client area's, while CreateWindowExW takes the outer one. Left and
    // top go negative here: with borders of 8 and a caption side of 31, 640x480 becomes (-8, -31,
    // 648, 488), so the window is made 656x519.
    RECT frame{0, 0, size.width, size.height};
    ::AdjustWindowRect(&frame, kWindowedStyle, FALSE);
    front_end->window_ = ::CreateWindowExW(0, kClassName, kTitle, kWindowedStyle, CW_USEDEFAULT,
                                           CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                           nullptr, nullptr, ::GetModuleHandleW(nullptr), front_end.get());
    if (front_end->window_ == nullptr) {
        error = "cannot open the window: " + system_error_text(::GetLastError());
        return nullptr;
    }
    // Sleeps as short as the pace needs: Windows' default tick is 15.6 ms.
    front_end->timer_period_set_ = ::timeBeginPeriod(1) == TIMERR_NOERROR;
    ::ShowWindow(front_end->window_, SW_SHOWNORMAL);
    // Done after the window is shown, so that the placement saved for the way back is that of the
    // ordinary window.
    if (options.fullscreen) front_end->toggle_fullscreen();
    ::UpdateWindow(front_end->window_);
    return front_end;
}

WindowsFrontEnd::~WindowsFrontEnd() {
    close();
}

// A second call finds nothing left to do, which matters because the destructor calls it too. The
// user data is cleared before the window is destroyed, so the messages sent during destruction get
// default handling instead of reaching this object.
void WindowsFrontEnd::close() {
    if (window_ != nullptr) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
        window_ = nullptr;
    }
    // Windows wants each successful timeBeginPeriod matched by one timeEndPeriod with the same
    // value.
    if (timer_period_set_) ::timeEndPeriod(1);
    timer_period_set_ = false;
}

LRESULT CALLBACK WindowsFrontEnd::window_procedure(HWND window, UINT message, WPARAM w_param,
                                                   LPARAM l_param) {
    // WM_NCCREATE carries the pointer given to CreateWindowExW. A message that comes before it
    // finds no user data and gets the default handling below.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(l_param);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* front_end = reinterpret_cast<WindowsFrontEnd*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (front_end == nullptr) return ::DefWindowProcW(window, message, w_param, l_param);
    // Messages already arrive while CreateWindowExW is running, before open() has its result to
    // store, and handle() needs the window for its default calls.
    if (front_end->window_ == nullptr) front_end->window_ = window;
    return front_end->handle(message, w_param, l_param);
}

LRESULT WindowsFrontEnd::handle(UINT message, WPARAM w_param, LPARAM l_param) {
    switch (message) {
        case WM_CLOSE:
            // Only noted: the window stays until close(), and service() powers the machine off.
            // Passing the message on would destroy the window at once.
            close_requested_ = true;
            return 0;
        case WM_KEYDOWN:
            key_down(l_param);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the window, as everywhere on Windows.
            if (w_param == VK_F4) break;
            key_down(l_param);
            return 0;
        case WM_SYSCHAR:
        case WM_SYSKEYUP:
            // No menu to open with Alt or F10.
            if (w_param == VK_F4) break;
            return 0;
        case WM_ERASEBKGND:
            // Claims the background as erased. paint() covers the whole client area itself, so
            // erasing first would only add a black flicker.
            return 1;
        case WM_PAINT: {
            // BeginPaint also marks the area as painted; without it Windows would keep sending
            // WM_PAINT.
            PAINTSTRUCT painting;
            const HDC device = ::BeginPaint(window_, &painting);
            paint(device);
            ::EndPaint(window_, &painting);
            return 0;
        }
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, w_param, l_param);
}

void WindowsFrontEnd::key_down(LPARAM l_param) {
    // Bit 30 is set when the key was already down. Repeats still type, as on a PC, but a held F11
    // or F12 acts only once.
    const bool repeat = ((l_param >> 30) & 1) != 0;
    const PhysicalKeyAction action =
        translate_windows_key(static_cast<std::uint32_t>(l_param), shift_state());
    switch (action.kind) {
        case PhysicalKeyAction::Kind::key:
            // No machine is at hand in the window procedure, so words wait here, in the order
            // pressed, for service().
            typed_.push_back(action.word);
            break;
        case PhysicalKeyAction::Kind::ctrl_break:
            ctrl_break_ = true;
            break;
        case PhysicalKeyAction::Kind::toggle_fullscreen:
            if (!repeat) toggle_fullscreen();
            break;
        case PhysicalKeyAction::Kind::screenshot:
            if (!repeat) screenshot_requested_ = true;
            break;
        case PhysicalKeyAction::Kind::none:
            break;
    }
}

// Must run on the thread that opened the window, since PeekMessageW sees only the calling thread's
// queue.
void WindowsFrontEnd::service(pc::VirtualPc& pc, bool frame_due) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // The pump above has finished, so a Ctrl-Break from the same round follows all the words typed
    // in it.
    for (const std::uint16_t word : typed_) pc.type_key(word);
    typed_.clear();
    if (ctrl_break_) pc.ctrl_break();
    ctrl_break_ = false;
    if (screenshot_requested_) {
        screenshot_requested_ = false;
        const std::string title = "linetrail: " + screenshot_message(save_screenshot(pc));
        ::SetWindowTextW(window_, wide_text(title).c_str());
        // Another screenshot while the message stands starts its time afresh.
        title_shown_until_ = std::chrono::steady_clock::now() + kMessageTime;
    }
    if (close_requested_) pc.power_off(0);
    if (frame_due) {
        // The title is looked at only in due frames, so a message stays until the first of them
        // after its time is up.
        restore_title();
        present(pc);
    }
}

void WindowsFrontEnd::restore_title() {
    if (title_shown_until_ && std::chrono::steady_clock::now() >= *title_shown_until_) {
        ::SetWindowTextW(window_, kTitle);
        title_shown_until_.reset();
    }
}

void WindowsFrontEnd::present(const pc::VirtualPc& pc) {
    // The picture is kept in screen_ so that a later WM_PAINT can show it again without rendering.
    render_monitor(pc, cursor_lit_at(std::chrono::steady_clock::now() - started_), screen_);
    const HDC device = ::GetDC(window_);
    paint(device);
    ::ReleaseDC(window_, device);
}

void WindowsFrontEnd::paint(HDC device) {
    RECT client{};
    ::GetClientRect(window_, &client);
    const PictureRect place = picture_rect({client.right, client.bottom}, scale_);
    const auto black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    // The bars around the picture; the picture itself covers the rest.
    const RECT bars[] = {{0, 0, client.right, place.y},
                         {0, place.y + place.height, client.right, client.bottom},
                         {0, place.y, place.x, place.y + place.height},
                         {place.x + place.width, place.y, client.right, place.y + place.height}};
    // Bars without area are skipped. With the picture at x 240, 1440x1080 in a 1920x1080 client
    // area, the top and bottom bars are empty and the side ones span 0 to 240 and 1680 to 1920.
    for (const RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top) ::FillRect(device, &bar, black);
    // open() makes the window paint before the first present(); a picture without a size leaves
    // its place black.
    if (screen_.width <= 0 || screen_.height <= 0) {
        const RECT all{place.x, place.y, place.x + place.width, place.y + place.height};
        ::FillRect(device, &all, black);
        return;
    }
    // 0x00RRGGBB is a 32-bit DIB's pixel as it is; top-down rows.
    BITMAPINFO picture{};
    picture.bmiHeader.biSize = sizeof picture.bmiHeader;
    picture.bmiHeader.biWidth = screen_.width;
    // A positive height would mean rows stored bottom-up, and the picture would stand on its head.
    picture.bmiHeader.biHeight = -screen_.height;
    picture.bmiHeader.biPlanes = 1;
    picture.bmiHeader.biBitCount = 32;
    picture.bmiHeader.biCompression = BI_RGB;
    // Nearest neighbour: every pixel keeps its exact colour.
    ::SetStretchBltMode(device, COLORONCOLOR);
    ::StretchDIBits(device, place.x, place.y, place.width, place.height, 0, 0, screen_.width, screen_.height,
                    screen_.pixels.data(), &picture, DIB_RGB_COLORS, SRCCOPY);
}

// Going full screen saves the style and placement that coming back restores, so both must be read
// before the style is changed. The frame is recomputed only on SWP_FRAMECHANGED, hence the
// SetWindowPos on the way back that moves and resizes nothing.
void WindowsFrontEnd::toggle_fullscreen() {
    if (!fullscreen_) {
        windowed_style_ = ::GetWindowLongPtrW(window_, GWL_STYLE);
        placement_.length = sizeof placement_;
        ::GetWindowPlacement(window_, &placement_);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
        ::SetWindowLongPtrW(window_, GWL_STYLE, (windowed_style_ & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
        // The whole monitor rather than its work area, so the taskbar is covered too.
        const RECT& all = monitor.rcMonitor;
        ::SetWindowPos(window_, HWND_TOP, all.left, all.top, all.right - all.left, all.bottom - all.top,
                       SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        ::SetWindowLongPtrW(window_, GWL_STYLE, windowed_style_);
        ::SetWindowPlacement(window_, &placement_);
        ::SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    fullscreen_ = !fullscreen_;
    ::InvalidateRect(window_, nullptr, FALSE);
}

}  // namespace linetrail::host
