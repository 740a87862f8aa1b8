/*
 * Shows the virtual PC in a Win32 window and feeds it the keys pressed there, as a normal window,
 * a full-screen screensaver or a child of a preview window. open registers the class, picks the
 * mode and creates the window; service is then called repeatedly. The window procedure mostly just
 * records what happened (typed_, ctrl_break_, screenshot_requested_, close_requested_), since the
 * machine is at hand only inside service, which drains the messages, passes the input on and draws
 * when a frame is due. In the sharp look present renders into screen_ and paint copies it to the
 * window, so WM_PAINT can redraw without the machine. close undoes the window, the cursor and the
 * timer period and may be called more than once.
 */
#include "host/frontends/win32/windows_front_end.h"

#include <timeapi.h>

#include <cstdint>
#include <cstdlib>

#include "host/files/screenshot.h"
#include "host/frontends/win32/windows_key_map.h"
#include "host/picture/render_monitor.h"
#include "host/picture/text_cursor.h"
#include "host/picture/window_layout.h"
#include "host/text/wide_text.h"

namespace linetrail::host {
namespace {

constexpr const wchar_t* kClassName = L"linetrail";
// The name the launcher and the settings use; a window says how to leave.
constexpr const wchar_t* kTitle = L"Linetrail - Esc quits, F9 look";
constexpr const wchar_t* kSaverTitle = L"Linetrail";
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;

// GetKeyState answers for the moment of the message being handled, not for now, so the shift keys
// match the key they were pressed with. The high bit means held down.
bool key_held(int virtual_key) {
    return (::GetKeyState(virtual_key) & 0x8000) != 0;
}

// The low bit flips with each press, which gives the state of Caps Lock and Num Lock.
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

// A class name can be registered once in a process, so later calls return at once and the first
// procedure given stays in use.
bool register_class(std::string& error, WNDPROC procedure) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    // Repaints the whole window on any change of size, as the picture's place and the bars then
    // move.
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

// How far the mouse may wander before a screensaver takes it as the user
// coming back: a desk's vibration moves it a pixel or two.
constexpr int kMouseSlack = 4;

WindowsFrontEnd::WindowsFrontEnd(Mode mode, int scale) : mode_(mode), scale_(scale) {}

std::unique_ptr<WindowsFrontEnd> WindowsFrontEnd::open(const FrontEndOptions& options, std::string& error) {
    if (!register_class(error, window_procedure)) return nullptr;
    // Without a foreign window it is a normal one. With one, a window id that was given means the
    // preview, and any other source the full-screen saver.
    Mode mode = Mode::window;
    if (options.foreign_window) {
        mode = options.foreign_window->source == ForeignWindow::Source::given ? Mode::preview
                                                                              : Mode::screensaver;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<WindowsFrontEnd> front_end(new WindowsFrontEnd(mode, options.scale));
    // Set before create, which already shows and paints the window and so needs them.
    front_end->stretch_ = options.stretch;
    front_end->look_ = options.look;
    // The destructor runs on this way out; close copes with a window that was not made.
    if (!front_end->create(options, error)) return nullptr;
    // Sleeps as short as the pace needs: Windows' default tick is 15.6 ms.
    front_end->timer_period_set_ = ::timeBeginPeriod(1) == TIMERR_NOERROR;
    return front_end;
}

bool WindowsFrontEnd::create(const FrontEndOptions& options, std::string& error) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (mode_ == Mode::preview) {
        // The id is the parent's window handle passed as a number; IsWindow then checks that it
        // names a window that exists.
        preview_parent_ = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(options.foreign_window->id));
        if (!::IsWindow(preview_parent_)) {
            error = "--window-id: no window " + std::to_string(options.foreign_window->id);
            return false;
        }
        RECT area{};
        ::GetClientRect(preview_parent_, &area);
        // Disabled, so the preview takes neither focus nor clicks; mouse input goes to its parent
        // instead.
        window_ = ::CreateWindowExW(0, kClassName, kSaverTitle, WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                                    area.right, area.bottom, preview_parent_, nullptr, instance, this);
    } else if (mode_ == Mode::screensaver) {
        // The origin may be negative: with a 1920-pixel monitor to the left of the primary one,
        // left is -1920.
        const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
        const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
        window_ = ::CreateWindowExW(WS_EX_TOPMOST, kClassName, kSaverTitle, WS_POPUP | WS_VISIBLE, left, top,
                                    width, height, nullptr, nullptr, instance, this);
        if (window_ != nullptr) {
            ::ShowCursor(FALSE);
            // ShowCursor counts its calls, so this remembers that exactly one TRUE is owed in
            // close.
            cursor_hidden_ = true;
            ::SetForegroundWindow(window_);
        }
    } else {
        // The work area leaves out the taskbar, so the first window size is chosen from what is
        // really free.
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const WindowSize usable{work.right - work.left, work.bottom - work.top};
        const WindowSize size = initial_window_size(options.scale, usable);
        // Starts as the client area wanted and grows by border and title. Its left and top turn
        // negative, so the outer size is a difference: from -8 to 648 is 656 wide.
        RECT frame{0, 0, size.width, size.height};
        ::AdjustWindowRect(&frame, kWindowedStyle, FALSE);
        window_ = ::CreateWindowExW(0, kClassName, kTitle, kWindowedStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                    instance, this);
        if (window_ != nullptr) {
            ::ShowWindow(window_, SW_SHOWNORMAL);
            // After the window is shown in its normal form, because toggle_fullscreen saves the
            // present style and placement to come back to.
            if (options.fullscreen) toggle_fullscreen();
        }
    }
    // No other call is made between a failed creation and this point in any of the three branches,
    // so GetLastError still holds its reason.
    if (window_ == nullptr) {
        error = "cannot open the window: " + system_error_text(::GetLastError());
        return false;
    }
    ::UpdateWindow(window_);
    return true;
}

int WindowsFrontEnd::status_after_stop_signal(int signal_number) const {
    // For a screensaver or a preview, being stopped from outside is a normal end, so it reports
    // success.
    if (mode_ != Mode::window) return 0;
    return FrontEnd::status_after_stop_signal(signal_number);
}

WindowsFrontEnd::~WindowsFrontEnd() {
    close();
}

// Each step checks and clears its own mark, so an explicit close followed by the destructor undoes
// nothing twice.
void WindowsFrontEnd::close() {
    // The user data is cleared before the window is destroyed, so the messages sent meanwhile go
    // to DefWindowProcW and not to this object.
    if (window_ != nullptr) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
        window_ = nullptr;
    }
    if (cursor_hidden_) ::ShowCursor(TRUE);
    cursor_hidden_ = false;
    // Windows asks for each timeBeginPeriod to be matched by a timeEndPeriod with the same value,
    // so this runs only if the first succeeded.
    if (timer_period_set_) ::timeEndPeriod(1);
    timer_period_set_ = false;
}

// The object arrives as the creation parameter in WM_NCCREATE and is kept in the user data.
// Messages before that, or after close has cleared it, get the default handling.
LRESULT CALLBACK WindowsFrontEnd::window_procedure(HWND window, UINT message, WPARAM w_param,
                                                   LPARAM l_param) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(l_param);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* front_end = reinterpret_cast<WindowsFrontEnd*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (front_end == nullptr) return ::DefWindowProcW(window, message, w_param, l_param);
    // CreateWindowExW sends messages before it returns, and handle uses window_, so it is set here
    // and not left to create.
    if (front_end->window_ == nullptr) front_end->window_ = window;
    return front_end->handle(message, w_param, l_param);
}

LRESULT WindowsFrontEnd::handle(UINT message, WPARAM w_param, LPARAM l_param) {
    // The screensaver takes keys, clicks and moves before the common handling below, so no key
    // reaches the machine or F9 in this mode.
    if (mode_ == Mode::screensaver) {
        switch (message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_XBUTTONDOWN:
            case WM_MOUSEWHEEL:
                close_requested_ = true;
                return 0;
            case WM_MOUSEMOVE:
                mouse_moved(l_param);
                return 0;
            case WM_SETCURSOR:
                ::SetCursor(nullptr);
                // TRUE ends the handling here; otherwise the default would put the class's arrow
                // back.
                return TRUE;
            default:
                break;
        }
    }
    switch (message) {
        case WM_CLOSE:
            // Only noted: the window stays until close, so service can finish its round and return
            // the exit status.
            close_requested_ = true;
            return 0;
        case WM_KEYDOWN:
            key_down(l_param);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the window, as everywhere on Windows.
            if (w_param == VK_F4) break;
            // Windows reports F10 and keys pressed with Alt as system keys, so they need passing
            // on here to reach the machine.
            key_down(l_param);
            return 0;
        case WM_SYSCHAR:
        case WM_SYSKEYUP:
            // No menu to open with Alt or F10.
            if (w_param == VK_F4) break;
            return 0;
        case WM_ERASEBKGND:
            // Says the background is done. paint covers the whole client area itself, and erasing
            // it first would make it flicker.
            return 1;
        case WM_DPICHANGED:
            // Moved to a monitor of another scale: the size Windows offers
            // keeps the window as large to the eye as it was.
            if (mode_ == Mode::window && !fullscreen_) {
                const auto* offered = reinterpret_cast<const RECT*>(l_param);
                ::SetWindowPos(window_, nullptr, offered->left, offered->top, offered->right - offered->left,
                               offered->bottom - offered->top, SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT painting;
            // BeginPaint also marks the area as valid; without it Windows would keep sending
            // WM_PAINT.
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

void WindowsFrontEnd::mouse_moved(LPARAM l_param) {
    // Both halves are signed 16-bit numbers: through short, 0xFFFF is -1 and not 65535.
    const POINT at{static_cast<short>(LOWORD(l_param)), static_cast<short>(HIWORD(l_param))};
    // Windows can send a move when a window merely appears under a resting pointer, so the first
    // one just sets the starting point.
    if (!first_mouse_) {
        first_mouse_ = at;
        return;
    }
    // Measured from the first position and not the last, so a slow drift adds up too. On either
    // axis 4 pixels are still ignored and 5 end the saver.
    if (std::abs(at.x - first_mouse_->x) > kMouseSlack || std::abs(at.y - first_mouse_->y) > kMouseSlack)
        close_requested_ = true;
}

// Keeps the child as large as its parent. Moving it only when the sizes differ spares a repaint on
// every round of service.
bool WindowsFrontEnd::follow_preview_window() {
    if (!::IsWindow(preview_parent_)) return false;
    RECT area{};
    RECT ours{};
    ::GetClientRect(preview_parent_, &area);
    ::GetClientRect(window_, &ours);
    if (area.right != ours.right || area.bottom != ours.bottom)
        ::MoveWindow(window_, 0, 0, area.right, area.bottom, TRUE);
    return true;
}

void WindowsFrontEnd::key_down(LPARAM l_param) {
    // Bit 30 tells that the key was already down, so this press comes from the keyboard's
    // auto-repeat.
    const bool repeat = ((l_param >> 30) & 1) != 0;
    // F9 (scan code 43h, not an extended key) turns to the next look; the
    // program reads every key and acts on Esc alone. With Ctrl or Alt it is
    // left to the machine.
    const pc::ShiftState state = shift_state();
    // Nine bits from bit 16 up: the scan code and, above it, the extended flag. An extended key
    // with the same code gives 0x143 and does not match.
    if ((l_param >> 16 & 0x1FF) == 0x43 && !state.ctrl && !state.alt) {
        if (!repeat) change_look();
        return;
    }
    const PhysicalKeyAction action =
        translate_windows_key(static_cast<std::uint32_t>(l_param), shift_state());
    switch (action.kind) {
        // Ordinary keys are queued on repeats as well, so holding one down types it again and
        // again; the toggles and the screenshot below act once per press.
        case PhysicalKeyAction::Kind::key:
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
        case PhysicalKeyAction::Kind::record:  // the Windows programs record with --record only
            break;
        case PhysicalKeyAction::Kind::none:
            break;
    }
}

// One round: messages first, so that this round's input is known, then the machine, then the end
// conditions, then the picture. A value ends the run with that status; nullopt means go on.
std::optional<int> WindowsFrontEnd::service(pc::VirtualPc& pc, bool frame_due) {
    MSG message;
    // PeekMessageW does not wait, so an empty queue gives control straight back to the caller.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // Handed over in the order they were pressed, then cleared so that none is typed twice.
    for (const std::uint16_t word : typed_) pc.type_key(word);
    typed_.clear();
    if (ctrl_break_) pc.ctrl_break();
    ctrl_break_ = false;
    if (screenshot_requested_) {
        screenshot_requested_ = false;
        // What the window shows: the 4:3 picture at the window's whole scale.
        RECT client{};
        ::GetClientRect(window_, &client);
        const int scale = whole_scale_of({client.right, client.bottom});
        const std::string title = "linetrail: " + screenshot_message(save_screenshot(pc, scale));
        ::SetWindowTextW(window_, wide_text(title).c_str());
        // restore_title puts the usual title back once this time has passed.
        title_shown_until_ = std::chrono::steady_clock::now() + kMessageTime;
    }
    if (close_requested_) return 0;
    // The preview ends with its parent, which is looked at on each round as no message announces
    // it here.
    if (mode_ == Mode::preview && !follow_preview_window()) return 0;
    if (frame_due) {
        restore_title();
        present(pc);
    }
    return std::nullopt;
}

void WindowsFrontEnd::restore_title() {
    // Clearing the time as well keeps later frames from setting the title over and over.
    if (title_shown_until_ && std::chrono::steady_clock::now() >= *title_shown_until_) {
        ::SetWindowTextW(window_, kTitle);
        title_shown_until_.reset();
    }
}

void WindowsFrontEnd::change_look() {
    look_ = next_look(look_);
    look_picture_.forget();
    ::InvalidateRect(window_, nullptr, FALSE);
    const std::string title = std::string("linetrail: the ") + look_name(look_) + " look (F9: the next)";
    ::SetWindowTextW(window_, wide_text(title).c_str());
    // Pressing F9 again within the four seconds starts them anew for the new message.
    title_shown_until_ = std::chrono::steady_clock::now() + kMessageTime;
}

void WindowsFrontEnd::present(const pc::VirtualPc& pc) {
    // The other looks are drawn by look_picture_ straight to the window at its client size;
    // screen_ is left untouched by them.
    if (look_ != Look::sharp) {
        RECT client{};
        ::GetClientRect(window_, &client);
        const HDC device = ::GetDC(window_);
        look_picture_.present(device, pc, cursor_lit_at(std::chrono::steady_clock::now() - started_), look_,
                              {client.right, client.bottom});
        ::ReleaseDC(window_, device);
        return;
    }
    // The cursor's blink follows the time since the front end was made, not a count of frames, so
    // uneven frames do not change its pace.
    render_monitor(pc, cursor_lit_at(std::chrono::steady_clock::now() - started_), screen_);
    const HDC device = ::GetDC(window_);
    paint(device);
    ::ReleaseDC(window_, device);
}

// Draws what was rendered last and needs no machine, so both present and WM_PAINT can call it.
void WindowsFrontEnd::paint(HDC device) {
    RECT client{};
    ::GetClientRect(window_, &client);
    if (look_ != Look::sharp) {
        look_picture_.repaint(device, {client.right, client.bottom});
        return;
    }
    // Stretched, the picture takes the whole client area; otherwise picture_rect finds its place
    // from the client size and the scale.
    const PictureRect place = stretch_ ? PictureRect{0, 0, client.right, client.bottom}
                                       : picture_rect({client.right, client.bottom}, scale_);
    const auto black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    // The bars around the picture; the picture itself covers the rest.
    const RECT bars[] = {{0, 0, client.right, place.y},
                         {0, place.y + place.height, client.right, client.bottom},
                         {0, place.y, place.x, place.y + place.height},
                         {place.x + place.width, place.y, client.right, place.y + place.height}};
    // Bars without area are skipped. A picture 800 wide at x 100 in a client area of 1000 by 600,
    // as high as the area, leaves 0 to 100 and 900 to 1000; a stretched one leaves none.
    for (const RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top) ::FillRect(device, &bar, black);
    // A screen without a size has no pixels to stretch, so its place is filled with black and the
    // window is still fully covered.
    if (screen_.width <= 0 || screen_.height <= 0) {
        const RECT all{place.x, place.y, place.x + place.width, place.y + place.height};
        ::FillRect(device, &all, black);
        return;
    }
    // 0x00RRGGBB is a 32-bit DIB's pixel as it is; top-down rows.
    BITMAPINFO picture{};
    picture.bmiHeader.biSize = sizeof picture.bmiHeader;
    picture.bmiHeader.biWidth = screen_.width;
    // A negative height marks the rows as running from the top down; a positive one would show the
    // picture upside down.
    picture.bmiHeader.biHeight = -screen_.height;
    picture.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel each row is a multiple of four bytes, as a DIB requires, so the pixels
    // need no padding.
    picture.bmiHeader.biBitCount = 32;
    picture.bmiHeader.biCompression = BI_RGB;
    // Nearest neighbour: every pixel keeps its exact colour.
    ::SetStretchBltMode(device, COLORONCOLOR);
    ::StretchDIBits(device, place.x, place.y, place.width, place.height, 0, 0, screen_.width, screen_.height,
                    screen_.pixels.data(), &picture, DIB_RGB_COLORS, SRCCOPY);
}

// Going in saves style and placement, then drops the frame and covers the monitor. Coming back
// restores the style before the placement. SWP_FRAMECHANGED is needed both ways, since Windows
// applies a changed frame style only then.
void WindowsFrontEnd::toggle_fullscreen() {
    if (!fullscreen_) {
        // Kept whole for the way back. Only the frame's bits are swapped for WS_POPUP below, so
        // others such as WS_VISIBLE survive.
        windowed_style_ = ::GetWindowLongPtrW(window_, GWL_STYLE);
        // GetWindowPlacement expects the length filled in beforehand. The placement also remembers
        // a maximized state, which a plain rectangle would lose.
        placement_.length = sizeof placement_;
        ::GetWindowPlacement(window_, &placement_);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
        ::SetWindowLongPtrW(window_, GWL_STYLE, (windowed_style_ & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
        // The whole monitor the window is mostly on, taskbar included, unlike the work area used
        // for the first size.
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
