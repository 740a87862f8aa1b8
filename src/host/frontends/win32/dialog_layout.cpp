/*
 * Finds the DPI, window frame and font a dialog is laid out with, and measures text in that font.
 * The newer per-DPI calls are looked up by name, and each use has an older call to fall back on.
 * dpi_of feeds both the frame size and the font, so the two follow the same scale. A DialogFont
 * settles its font and average character once, when built, and measures with them from then on.
 */
#include "host/frontends/win32/dialog_layout.h"

namespace linetrail::host {
namespace {

// Calls that newer Windows have, looked up so the program still starts on
// older ones. void (*)() converts to any function pointer without a warning.
template <typename Function>
Function user32_call(const char* name) {
    // GetProcAddress gives null for a name this Windows lacks, so callers must test the result
    // before calling it.
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

UINT dpi_of(HWND window) {
    using ForWindow = UINT(WINAPI*)(HWND);
    // Static, so the lookup happens on the first call only and a null result is remembered too.
    static const auto for_window = user32_call<ForWindow>("GetDpiForWindow");
    if (for_window != nullptr && window != nullptr) {
        const UINT dpi = for_window(window);
        if (dpi != 0) return dpi;
    }
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // Reached without a window, without the newer call, or when that call answered 0; the value is
    // then the screen's, not the window's.
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void size_client_area(HWND window, int width, int height) {
    using ForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto for_dpi = user32_call<ForDpi>("AdjustWindowRectExForDpi");
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    // Starts as the client area and grows outwards, so left and top may turn negative. A 400 x 300
    // area grown to -8, -31, 408, 308 needs a window of 416 x 339, which is why the size is a
    // difference of edges.
    RECT frame{0, 0, width, height};
    if (for_dpi == nullptr || !for_dpi(&frame, style, FALSE, ex_style, dpi_of(window)))
        ::AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

DialogFont::DialogFont(HWND window) {
    using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto for_dpi = user32_call<ForDpi>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    // Windows reads cbSize to learn which layout of the structure it is given, so it must be set
    // before the call.
    metrics.cbSize = sizeof metrics;
    const bool got = for_dpi != nullptr
                         ? for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_of(window)) != 0
                         : ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0;
    if (got) font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
    // Only a font created here may be deleted; the stock font used otherwise belongs to Windows.
    own_ = font_ != nullptr;
    if (!own_) font_ = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

    // The average character as Windows works out dialog units: the width of
    // the 52 letters over 52, rounded.
    const HDC device = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ before = ::SelectObject(device, font_);
    TEXTMETRICW text{};
    ::GetTextMetricsW(device, &text);
    SIZE letters{};
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ::GetTextExtentPoint32W(device, kLetters, 52, &letters);
    ::SelectObject(device, before);
    ::DeleteDC(device);
    // Halves round up in whole numbers: 390 pixels give 390 / 26 = 15, then 16 / 2 = 8, for an
    // average of 7.5. If measuring fails, the defaults of 8 and 16 stay.
    if (letters.cx > 0) average_width_ = (letters.cx / 26 + 1) / 2;
    if (text.tmHeight > 0) height_ = text.tmHeight;
}

// handle() lends the font out, so this object has to outlive the controls' use of it.
DialogFont::~DialogFont() {
    if (own_) ::DeleteObject(font_);
}

// DT_CALCRECT measures without drawing. An empty text is measured as one space so that it still
// has a line's height, and DT_NOPREFIX counts an ampersand as an ordinary character. A single word
// wider than `width` can make the result wider than asked.
TextSize DialogFont::measure(const std::wstring& text, int width) const {
    const HDC device = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ before = ::SelectObject(device, font_);
    RECT box{0, 0, width > 0 ? width : 0, 0};
    const UINT wrap = width > 0 ? DT_WORDBREAK : DT_SINGLELINE;
    ::DrawTextW(device, text.empty() ? L" " : text.c_str(), -1, &box,
                DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | wrap);
    ::SelectObject(device, before);
    ::DeleteDC(device);
    return {static_cast<int>(box.right - box.left), static_cast<int>(box.bottom - box.top)};
}

}  // namespace linetrail::host
