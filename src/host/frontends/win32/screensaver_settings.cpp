#include "host/frontends/win32/screensaver_settings.h"

#include <cwctype>

#include "host/frontends/win32/saver_look_setting.h"
#include "host/text/wide_text.h"

namespace linetrail::host {
namespace {

constexpr const wchar_t* kKey = L"Software\\Linetrail";
constexpr const wchar_t* kValue = L"Speed";
constexpr const wchar_t* kDialogClass = L"linetrail settings";
constexpr int kSpeedEdit = 100;
constexpr int kSpeedHint = 101;
constexpr int kLookChoice = 102;
// The looks in the order the list shows them, and what it calls them.
constexpr Look kLooks[] = {Look::sharp, Look::whole, Look::crt};
constexpr const wchar_t* kLookLabels[] = {L"Sharp picture", L"Whole pixels",
                                          L"Colour monitor: scanlines and glow"};

struct Dialog {
    HWND window = nullptr;
    HWND edit = nullptr;
    HWND hint = nullptr;
    HWND look = nullptr;
    bool done = false;
    int status = 0;
};

void say(Dialog& dialog, const std::string& text) {
    ::SetWindowTextW(dialog.hint, wide_text(text).c_str());
}

void accept(Dialog& dialog) {
    wchar_t typed[32]{};
    ::GetWindowTextW(dialog.edit, typed, 32);
    const auto speed = saver_speed_from_text(typed);
    if (!speed) {
        say(dialog, "The speed is a whole number from " + std::to_string(kSlowestSaverSpeed) + " to " +
                        std::to_string(kFastestSaverSpeed) + ".");
        ::SetFocus(dialog.edit);
        ::SendMessageW(dialog.edit, EM_SETSEL, 0, -1);
        return;
    }
    std::string problem;
    const LRESULT chosen = ::SendMessageW(dialog.look, CB_GETCURSEL, 0, 0);
    const Look look = chosen >= 0 && chosen < 3 ? kLooks[chosen] : Look::sharp;
    if (!save_saver_speed(*speed, problem) || !save_saver_look(look, problem)) {
        say(dialog, "Not saved: " + problem);
        dialog.status = 1;
        return;
    }
    dialog.done = true;
    ::DestroyWindow(dialog.window);
}

LRESULT CALLBACK dialog_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    auto* dialog = reinterpret_cast<Dialog*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE:
            ::SetWindowLongPtrW(
                window, GWLP_USERDATA,
                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l_param)->lpCreateParams));
            break;
        case WM_COMMAND:
            if (dialog == nullptr) break;
            if (LOWORD(w_param) == IDOK) {
                accept(*dialog);
                return 0;
            }
            if (LOWORD(w_param) == IDCANCEL) {
                dialog->done = true;
                ::DestroyWindow(window);
                return 0;
            }
            break;
        case WM_CLOSE:
            if (dialog != nullptr) dialog->done = true;
            ::DestroyWindow(window);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, w_param, l_param);
}

HWND control(const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int width, int height,
             HWND parent, int id) {
    const HWND made = ::CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return made;
}

}  // namespace

std::uint32_t saved_saver_speed() {
    DWORD speed = 0;
    DWORD size = sizeof speed;
    if (::RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &speed, &size) !=
        ERROR_SUCCESS)
        return kDefaultSaverSpeed;
    if (speed < kSlowestSaverSpeed || speed > kFastestSaverSpeed) return kDefaultSaverSpeed;
    return speed;
}

bool save_saver_speed(std::uint32_t speed, std::string& problem) {
    HKEY key = nullptr;
    LSTATUS status =
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        const DWORD value = speed;
        status =
            ::RegSetValueExW(key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        ::RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        problem = system_error_text(static_cast<unsigned long>(status));
        return false;
    }
    return true;
}

std::optional<std::uint32_t> saver_speed_from_text(const std::wstring& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::iswspace(text[begin])) ++begin;
    while (end > begin && std::iswspace(text[end - 1])) --end;
    if (begin == end || end - begin > 5) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t at = begin; at < end; ++at) {
        if (text[at] < L'0' || text[at] > L'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(text[at] - L'0');
    }
    if (value < kSlowestSaverSpeed || value > kFastestSaverSpeed) return std::nullopt;
    return value;
}

int run_saver_settings(HWND owner) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = dialog_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kDialogClass;
    ::RegisterClassExW(&window_class);

    Dialog dialog;
    RECT frame{0, 0, 320, 186};
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_POPUP;
    ::AdjustWindowRect(&frame, style, FALSE);
    dialog.window = ::CreateWindowExW(WS_EX_DLGMODALFRAME, kDialogClass, L"Linetrail settings", style,
                                      CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                      frame.bottom - frame.top, owner, nullptr, instance, &dialog);
    if (dialog.window == nullptr) return 1;
    control(L"STATIC", L"Speed, in steps a second (30 to 3000; 300 is the original pace):", 0, 12, 12, 296,
            20, dialog.window, 0);
    dialog.edit = control(L"EDIT", std::to_wstring(saved_saver_speed()).c_str(),
                          WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 12, 36, 100, 22, dialog.window,
                          kSpeedEdit);
    control(L"STATIC", L"Look:", 0, 12, 68, 296, 20, dialog.window, 0);
    dialog.look = control(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 12, 90, 240, 120,
                          dialog.window, kLookChoice);
    for (const wchar_t* label : kLookLabels)
        ::SendMessageW(dialog.look, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    const Look saved_look = saved_saver_look();
    for (int at = 0; at < 3; ++at) {
        if (kLooks[at] == saved_look) ::SendMessageW(dialog.look, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    dialog.hint = control(L"STATIC", L"", 0, 12, 120, 296, 20, dialog.window, kSpeedHint);
    control(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 148, 150, 76, 26, dialog.window, IDOK);
    control(L"BUTTON", L"Cancel", WS_TABSTOP, 232, 150, 76, 26, dialog.window, IDCANCEL);
    ::SendMessageW(dialog.edit, EM_SETSEL, 0, -1);
    if (owner != nullptr) ::EnableWindow(owner, FALSE);
    ::ShowWindow(dialog.window, SW_SHOWNORMAL);
    ::SetFocus(dialog.edit);

    MSG message;
    while (!dialog.done && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Enter is OK, Esc is Cancel, Tab moves between the controls.
        if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
            accept(dialog);
            continue;
        }
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            dialog.done = true;
            ::DestroyWindow(dialog.window);
            continue;
        }
        if (::IsDialogMessageW(dialog.window, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    if (owner != nullptr) ::EnableWindow(owner, TRUE);
    return dialog.status;
}

}  // namespace linetrail::host
