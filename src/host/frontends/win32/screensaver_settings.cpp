/*
 * Keeps the screensaver's speed in the registry and runs the modal dialog that edits speed and
 * look together. run_saver_settings creates the window and its controls, lays them out and pumps
 * the messages itself until Dialog::done is set. The Dialog lives on its stack and reaches
 * dialog_procedure through the window's user data. The OK button and the Enter key both lead to
 * accept, which parses the typed text, saves both values and closes the window once they are
 * stored. lay_out needs the font and all the controls to exist, so it runs after they are made,
 * and again after a new hint or DPI.
 */
#include "host/frontends/win32/screensaver_settings.h"

#include <algorithm>
#include <cwctype>
#include <memory>

#include "host/frontends/win32/dialog_layout.h"
#include "host/frontends/win32/saver_look_setting.h"
#include "host/text/wide_text.h"

namespace linetrail::host {
namespace {

// Relative to HKEY_CURRENT_USER. The reader and the writer of the speed share both names, so a
// change here leaves speeds saved earlier unread.
constexpr const wchar_t* kKey = L"Software\\Linetrail";
constexpr const wchar_t* kValue = L"Speed";
constexpr const wchar_t* kDialogClass = L"linetrail settings";
// WM_COMMAND acts on IDOK and IDCANCEL alone, which are 1 and 2; ids given to other controls must
// stay clear of those.
constexpr int kSpeedEdit = 100;
constexpr int kSpeedHint = 101;
constexpr int kLookChoice = 102;
// The looks in the order the list shows them, and what it calls them.
constexpr Look kLooks[] = {Look::sharp, Look::whole, Look::crt};
// Runs parallel to kLooks: the list's index picks the look, so both arrays need the same order and
// length. The bounds of 3 in accept and run_saver_settings go with them.
constexpr const wchar_t* kLookLabels[] = {L"Sharp picture", L"Whole pixels",
                                          L"Colour monitor: scanlines and glow"};

// The layout, in dialog units as Windows' guidelines give them: margins,
// the space between related controls, a button's least size, a text box's
// height, and how wide a line of text may grow before it wraps.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonPadding = 8;
constexpr int kEditHeight = 14;
constexpr int kEditWidth = 40;
constexpr int kWidestLine = 260;

// The state of one open dialog. The child controls go with their window, but the font is owned
// here, because a control merely borrows the handle WM_SETFONT gives it.
struct Dialog {
    HWND window = nullptr;
    HWND label = nullptr;
    HWND edit = nullptr;
    HWND hint = nullptr;
    HWND look_label = nullptr;
    HWND look = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;
    std::unique_ptr<DialogFont> font;
    // Ends the message loop. Whatever destroys the window has to set it too, or the loop would go
    // on waiting for messages.
    bool done = false;
    int status = 0;
};

// GetWindowTextW writes a terminator, so the buffer is one longer than the text and is then cut to
// the count copied: "OK" gets 3 places and comes back as 2 characters.
std::wstring text_of(HWND control) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Every control as large as its text measures in the dialog's font, and the
// dialog around them: again whenever a text or the DPI changes.
void lay_out(Dialog& dialog) {
    const DialogFont& font = *dialog.font;
    // The fonts go first and without a redraw (FALSE), as do the moves below; the InvalidateRect
    // at the end repaints everything once.
    for (const HWND control :
         {dialog.label, dialog.edit, dialog.look_label, dialog.look, dialog.hint, dialog.ok, dialog.cancel})
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), FALSE);
    const std::wstring label = text_of(dialog.label);
    // Both buttons take one width, that of the longer text with its padding, so a long label
    // widens the pair and not one alone.
    const int button_width = std::max(
        {font.across(kButtonWidth), font.measure(text_of(dialog.ok)).width + font.across(kButtonPadding),
         font.measure(text_of(dialog.cancel)).width + font.across(kButtonPadding)});
    const int buttons = 2 * button_width + font.across(kGap);
    // The edit's border and inner margins beside the widest speed.
    const int edit_width = std::max(font.across(kEditWidth), font.measure(L"00000").width + font.across(6));
    // The list of looks as wide as its longest, beside its drop-down arrow.
    int look_width = 0;
    for (const wchar_t* look : kLookLabels) look_width = std::max(look_width, font.measure(look).width);
    look_width += ::GetSystemMetrics(SM_CXVSCROLL) + font.across(kButtonPadding);
    // The line limit holds back the label only. The buttons, the edit or the list may still make
    // the dialog wider, and the label and hint then wrap at that greater width.
    const int width = std::max(
        {std::min(font.measure(label).width, font.across(kWidestLine)), buttons, edit_width, look_width});

    const int left = font.across(kMargin);
    // Runs down the dialog: each control is placed at it, then it moves on by that control's
    // height and a gap. At the end it is the height of the client area.
    int top = font.down(kMargin);
    // Measured again with the final width, since wrapping decides how many lines the label takes.
    const int label_height = font.measure(label, width).height;
    ::MoveWindow(dialog.label, left, top, width, label_height, FALSE);
    top += label_height + font.down(kGap);
    ::MoveWindow(dialog.edit, left, top, edit_width, font.down(kEditHeight), FALSE);
    top += font.down(kEditHeight) + font.down(kGap);
    const int look_label_height = font.measure(text_of(dialog.look_label), width).height;
    ::MoveWindow(dialog.look_label, left, top, width, look_label_height, FALSE);
    // Half a gap keeps the label visibly closer to its list than to the edit above.
    top += look_label_height + font.down(kGap) / 2;
    // A drop-down list's height is its closed box and the list it opens.
    ::MoveWindow(dialog.look, left, top, look_width, font.down(kEditHeight) * 5, FALSE);
    // Moves on by the closed box alone, not the five heights given above: the opened list drops
    // over the controls below it.
    top += font.down(kEditHeight) + font.down(kGap);
    const int hint_height = font.measure(text_of(dialog.hint), width).height;
    ::MoveWindow(dialog.hint, left, top, width, hint_height, FALSE);
    top += hint_height + font.down(kMargin);
    // Sets the pair of buttons flush with the right edge of the content.
    const int buttons_left = left + width - buttons;
    ::MoveWindow(dialog.ok, buttons_left, top, button_width, font.down(kButtonHeight), FALSE);
    ::MoveWindow(dialog.cancel, buttons_left + button_width + font.across(kGap), top, button_width,
                 font.down(kButtonHeight), FALSE);
    top += font.down(kButtonHeight) + font.down(kMargin);
    // The left margin counts twice, as the right one is the same; top already includes the bottom
    // margin.
    size_client_area(dialog.window, width + 2 * left, top);
    ::InvalidateRect(dialog.window, nullptr, TRUE);
}

// The hint's height depends on its text, so the buttons below it and the window's size must be
// worked out again.
void say(Dialog& dialog, const std::string& text) {
    ::SetWindowTextW(dialog.hint, wide_text(text).c_str());
    lay_out(dialog);
}

// Checks, saves, then closes. On a refused speed or a failed save the dialog stays open with the
// reason in the hint, so the user can correct it or cancel.
void accept(Dialog& dialog) {
    wchar_t typed[32]{};
    ::GetWindowTextW(dialog.edit, typed, 32);
    const auto speed = saver_speed_from_text(typed);
    // The whole text is selected along with the focus, so the next digit typed replaces the
    // refused one.
    if (!speed) {
        say(dialog, "The speed is a whole number from " + std::to_string(kSlowestSaverSpeed) + " to " +
                        std::to_string(kFastestSaverSpeed) + ".");
        ::SetFocus(dialog.edit);
        ::SendMessageW(dialog.edit, EM_SETSEL, 0, -1);
        return;
    }
    std::string problem;
    const LRESULT chosen = ::SendMessageW(dialog.look, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected; the check keeps that from indexing the
    // array.
    const Look look = chosen >= 0 && chosen < 3 ? kLooks[chosen] : Look::sharp;
    // The look is written only after the speed was, and problem then holds the reason of whichever
    // save failed.
    if (!save_saver_speed(*speed, problem) || !save_saver_look(look, problem)) {
        say(dialog, "Not saved: " + problem);
        dialog.status = 1;
        return;
    }
    dialog.done = true;
    ::DestroyWindow(dialog.window);
}

// The pointer is null until WM_NCCREATE stores it, and Windows may send messages before that one,
// hence the null checks.
LRESULT CALLBACK dialog_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    auto* dialog = reinterpret_cast<Dialog*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE:
            ::SetWindowLongPtrW(
                window, GWLP_USERDATA,
                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l_param)->lpCreateParams));
            // Falls through to DefWindowProcW, whose result lets the creation go on; returning 0
            // here would cancel it.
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
        case WM_DPICHANGED:
            // On a monitor of another scale: the font at its DPI, and the
            // layout again, where Windows puts the window.
            if (dialog == nullptr || dialog->font == nullptr) break;
            {
                // Only the offered position is used (SWP_NOSIZE); lay_out sizes the window from
                // the text measured in the new font.
                const auto* offered = reinterpret_cast<const RECT*>(l_param);
                ::SetWindowPos(window, nullptr, offered->left, offered->top, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                // The controls still hold the old font's handle, so lay_out has to follow at once
                // and give them the new one.
                dialog->font = std::make_unique<DialogFont>(window);
                lay_out(*dialog);
            }
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, w_param, l_param);
}

// A control, placed and given its font by lay_out.
HWND control(const wchar_t* kind, const wchar_t* text, DWORD style, HWND parent, int id) {
    // For a child window the menu argument carries the control's id, which comes back in the low
    // word of WM_COMMAND.
    return ::CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                             nullptr);
}

}  // namespace

std::uint32_t saved_saver_speed() {
    DWORD speed = 0;
    DWORD size = sizeof speed;
    // Fails for a missing key or value and also for one of another type, so each of these gives
    // the default.
    if (::RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &speed, &size) !=
        ERROR_SUCCESS)
        return kDefaultSaverSpeed;
    // The value can be changed from outside the dialog, so it is checked again here: a stored 5000
    // is read as 300.
    if (speed < kSlowestSaverSpeed || speed > kFastestSaverSpeed) return kDefaultSaverSpeed;
    return speed;
}

bool save_saver_speed(std::uint32_t speed, std::string& problem) {
    HKEY key = nullptr;
    // Creates the key when it is not there yet and opens it otherwise, so the first save needs no
    // preparation.
    LSTATUS status =
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        const DWORD value = speed;
        // Reuses status, so that a failure to open and a failure to write share one report below;
        // the key is closed either way.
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

// Ignores blanks at both ends and then accepts plain digits only, without sign or separator: " 300
// " builds up 3, 30, 300.
std::optional<std::uint32_t> saver_speed_from_text(const std::wstring& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::iswspace(text[begin])) ++begin;
    while (end > begin && std::iswspace(text[end - 1])) --end;
    // Five digits at most keep the value to 99999, so the sum below cannot overflow. Leading zeros
    // count: "00300" is 300, but "000300" is refused.
    if (begin == end || end - begin > 5) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t at = begin; at < end; ++at) {
        if (text[at] < L'0' || text[at] > L'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(text[at] - L'0');
    }
    if (value < kSlowestSaverSpeed || value > kFastestSaverSpeed) return std::nullopt;
    return value;
}

// Blocks until the dialog is closed. Messages for other windows of this thread are dispatched
// meanwhile by the loop at the end.
int run_saver_settings(HWND owner) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = dialog_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A class background given as a system colour has to be that colour's index plus one.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kDialogClass;
    ::RegisterClassExW(&window_class);

    Dialog dialog;
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_POPUP;
    // The Dialog's address travels as the creation parameter to WM_NCCREATE, so the struct must
    // not move while the window exists.
    dialog.window = ::CreateWindowExW(WS_EX_DLGMODALFRAME, kDialogClass, L"Linetrail settings", style,
                                      CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, nullptr, instance, &dialog);
    if (dialog.window == nullptr) return 1;
    dialog.label = control(L"STATIC", L"Speed, in steps a second (30 to 3000; 300 is the original pace):",
                           SS_NOPREFIX, dialog.window, 0);
    // ES_NUMBER stops letters being typed but not being pasted, so accept still has to check the
    // text.
    dialog.edit = control(L"EDIT", std::to_wstring(saved_saver_speed()).c_str(),
                          WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, dialog.window, kSpeedEdit);
    dialog.look_label = control(L"STATIC", L"Look:", SS_NOPREFIX, dialog.window, 0);
    // The list has no CBS_SORT, so the entries keep the order they are added in, which the index
    // into kLooks depends on.
    dialog.look =
        control(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, dialog.window, kLookChoice);
    for (const wchar_t* label : kLookLabels)
        ::SendMessageW(dialog.look, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    const Look saved_look = saved_saver_look();
    for (int at = 0; at < 3; ++at) {
        if (kLooks[at] == saved_look) ::SendMessageW(dialog.look, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    dialog.hint = control(L"STATIC", L"", SS_NOPREFIX, dialog.window, kSpeedHint);
    // Tab follows the order in which the controls were created: edit, look, OK, Cancel.
    dialog.ok = control(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, dialog.window, IDOK);
    dialog.cancel = control(L"BUTTON", L"Cancel", WS_TABSTOP, dialog.window, IDCANCEL);
    // Made from the window, so that must exist first; lay_out then reads the texts of all the
    // controls created above.
    dialog.font = std::make_unique<DialogFont>(dialog.window);
    lay_out(dialog);
    ::SendMessageW(dialog.edit, EM_SETSEL, 0, -1);
    // Disabling the owner is what makes the dialog modal; it is undone after the loop, however the
    // loop ended.
    if (owner != nullptr) ::EnableWindow(owner, FALSE);
    ::ShowWindow(dialog.window, SW_SHOWNORMAL);
    ::SetFocus(dialog.edit);

    MSG message;
    // done is tested first, so no message is waited for once the window is gone. GetMessageW gives
    // 0 for WM_QUIT and -1 for an error, and both end the loop.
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
        // True when the message was for the dialog and has been handled, dispatch included;
        // sending it on again would handle it twice.
        if (::IsDialogMessageW(dialog.window, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    if (owner != nullptr) ::EnableWindow(owner, TRUE);
    return dialog.status;
}

}  // namespace linetrail::host
