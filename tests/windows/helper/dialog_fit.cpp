// Looks at a dialog as its user sees it and says whether every control
// holds its text: finds the top-level window titled TITLE (waiting up to a
// minute for it), measures each control's text in the control's own font
// (WM_GETFONT) as the control draws it, and compares that with the
// control's client area; and checks the controls lie inside the dialog,
// apart from each other.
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

// The size `control`'s text needs, drawn in its own font; `wrap` at the
// control's width, as a static control wraps.
SIZE needed(const Control& control, bool wrap) {
    const HDC device = ::GetDC(control.window);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(control.window, WM_GETFONT, 0, 0));
    const HGDIOBJ before = ::SelectObject(device, font != nullptr ? font : ::GetStockObject(SYSTEM_FONT));
    RECT box{0, 0, wrap ? control.client.right : 0, 0};
    const std::wstring text = control.text.empty() ? L" " : control.text;
    ::DrawTextW(device, text.c_str(), -1, &box,
                DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    ::SelectObject(device, before);
    ::ReleaseDC(control.window, device);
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
    for (const Control& control : controls) {
        SIZE text = needed(control, control.kind == L"Static");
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
