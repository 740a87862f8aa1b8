// A stand-in for the Screen Saver Settings' little monitor: a top-level
// window titled "preview host" whose handle is written to standard output
// (in decimal, on one line) once it is shown. Whenever the window drawn in
// it (the preview) appears or changes size, a line "child WxH" follows.
// Closing it destroys it, and the program ends.
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr UINT_PTR kLook = 1;
SIZE g_child_size{-1, -1};

void report_child(HWND window) {
    const HWND child = ::GetWindow(window, GW_CHILD);
    if (child == nullptr) return;
    RECT area{};
    ::GetClientRect(child, &area);
    if (area.right == g_child_size.cx && area.bottom == g_child_size.cy) return;
    g_child_size = {area.right, area.bottom};
    std::printf("child %ldx%ld\n", area.right, area.bottom);
    std::fflush(stdout);
}

LRESULT CALLBACK host_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    if (message == WM_TIMER) {
        report_child(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, w_param, l_param);
}

}  // namespace

int main() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = host_procedure;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    window_class.lpszClassName = L"preview host";
    ::RegisterClassW(&window_class);
    RECT frame{0, 0, 200, 150};
    ::AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND window =
        ::CreateWindowExW(0, L"preview host", L"preview host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                          CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                          nullptr, nullptr, window_class.hInstance, nullptr);
    if (window == nullptr) return 1;
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    std::fflush(stdout);
    ::SetTimer(window, kLook, 50, nullptr);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
