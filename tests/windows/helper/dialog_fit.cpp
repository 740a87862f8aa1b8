// Looks at a dialog as its user sees it and says whether every control
// holds its text: finds the top-level window titled TITLE (waiting up to a
// minute for it), measures each control's text in the font Windows gives
// dialogs, as the control draws it, and compares that with the control's
// client area (a text box with the widest speed it takes, 3000, its own
// text being out of reach from another process under Wine); and checks the
// controls lie inside the dialog, apart from each other.
//   dialog-fit.exe TITLE
// One line a control; exits 0 when all fit, 1 when any does not, 2 when
// there is no such window.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Control {
    HWND window;
    std::wstring kind;
    std::wstring text;
    RECT place;   // in the dialog's client area
    RECT client;  // its own
};

BOOL CALLBACK add_control(HWND window, LPARAM list) {
    Control control{window, {}, {}, {}, {}};
    wchar_t kind[64]{};
    ::GetClassNameW(window, kind, 64);
    control.kind = kind;
    control.text.resize(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1);
    control.text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, control.text.data(), static_cast<int>(control.text.size()))));
    ::GetWindowRect(window, &control.place);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&control.place), 2);
    ::GetClientRect(window, &control.client);
    reinterpret_cast<std::vector<Control>*>(list)->push_back(control);
    return TRUE;
}

std::string utf8(const std::wstring& text) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

// The font Windows gives dialogs and message boxes at `window`'s DPI:
// Windows' own word for what a dialog's text is drawn in. (A control's own
// font handle is no use here: it belongs to the dialog's process.)
HFONT dialog_font(HWND window) {
    using DpiOfWindow = UINT(WINAPI*)(HWND);
    using MetricsForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    const auto dpi_of = reinterpret_cast<DpiOfWindow>(
        reinterpret_cast<void (*)()>(::GetProcAddress(user32, "GetDpiForWindow")));
    const auto for_dpi = reinterpret_cast<MetricsForDpi>(
        reinterpret_cast<void (*)()>(::GetProcAddress(user32, "SystemParametersInfoForDpi")));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (dpi_of != nullptr && for_dpi != nullptr)
        for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_of(window));
    else
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

// The size `control`'s text needs in `font`; `wrap` at the control's
// width, as a static control wraps.
SIZE needed(const Control& control, HFONT font, bool wrap) {
    const HDC device = ::GetDC(nullptr);
    const HGDIOBJ before = ::SelectObject(device, font);
    RECT box{0, 0, wrap ? control.client.right : 0, 0};
    const std::wstring text = control.kind == L"Edit" ? L"3000" : control.text.empty() ? L" " : control.text;
    ::DrawTextW(device, text.c_str(), -1, &box,
                DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    ::SelectObject(device, before);
    ::ReleaseDC(nullptr, device);
    return {box.right - box.left, box.bottom - box.top};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog-fit.exe TITLE\n");
        return 2;
    }
    HWND dialog = nullptr;
    for (int tries = 0; tries < 600 && dialog == nullptr; ++tries) {
        dialog = ::FindWindowW(nullptr, argv[1]);
        if (dialog == nullptr) ::Sleep(100);
    }
    if (dialog == nullptr) {
        std::fprintf(stderr, "dialog-fit: no window titled %s\n", utf8(argv[1]).c_str());
        return 2;
    }
    std::vector<Control> controls;
    ::EnumChildWindows(dialog, add_control, reinterpret_cast<LPARAM>(&controls));
    RECT area{};
    ::GetClientRect(dialog, &area);
    bool all_fit = !controls.empty();
    const HFONT font = dialog_font(dialog);
    for (const Control& control : controls) {
        SIZE text = needed(control, font, control.kind == L"Static");
        long room_width = control.client.right;
        if (control.kind == L"Edit") {
            const auto margins = static_cast<DWORD>(::SendMessageW(control.window, EM_GETMARGINS, 0, 0));
            room_width -= LOWORD(margins) + HIWORD(margins);
        } else if (control.kind == L"Button") {
            // The push button's own edge, inside its client area.
            room_width -= 2 * ::GetSystemMetrics(SM_CXEDGE);
        }
        bool fits = text.cx <= room_width && text.cy <= control.client.bottom;
        const bool inside = control.place.left >= 0 && control.place.top >= 0 &&
                            control.place.right <= area.right && control.place.bottom <= area.bottom;
        bool apart = true;
        for (const Control& other : controls) {
            RECT both{};
            if (&other != &control && ::IntersectRect(&both, &control.place, &other.place)) apart = false;
        }
        std::printf("%s \"%s\": text %ldx%ld in %ldx%ld at (%ld,%ld)%s%s%s\n", utf8(control.kind).c_str(),
                    utf8(control.text).c_str(), text.cx, text.cy, room_width, control.client.bottom,
                    control.place.left, control.place.top, fits ? "" : ", cut",
                    inside ? "" : ", outside the dialog", apart ? "" : ", over another control");
        all_fit = all_fit && fits && inside && apart;
    }
    std::fflush(stdout);
    return all_fit ? 0 : 1;
}
