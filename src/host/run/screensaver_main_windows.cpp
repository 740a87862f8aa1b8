// linetrail.scr: the program as a Windows screensaver, started the way
// Windows starts screensavers:
//   /s            run full screen (every monitor) until the user comes back
//   /p HWND       draw into the Screen Saver Settings' preview, /p:HWND too
//   /c, /c:HWND   the settings dialog, owned by HWND when given
//   (nothing)     the settings dialog, as Windows' own "Configure"
// The speed comes from the settings; the run is the same as linetrail.exe's
// screensaver mode (--root, --window-id).
#include <windows.h>

#include <cwctype>
#include <iostream>
#include <string>
#include <vector>

#include "host/config/options.h"
#include "host/frontends/win32/saver_look_setting.h"
#include "host/frontends/win32/screensaver_settings.h"
#include "host/run/session.h"
#include "host/text/wide_text.h"

namespace {

using linetrail::host::utf8_text;

// The defaults are the answer to an empty command line: the settings dialog without an owner.
struct SaverCommand {
    enum class Kind { run, preview, settings, refuse } kind = Kind::settings;
    std::wstring window;  // preview: the window to draw in; settings: the owner, if any
};

// Lowers a copy, so /S and /s read alike. A handle joined to the letter is lowered with it, which
// leaves its value unchanged: 0X1A and 0x1a are the same number.
std::wstring lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Only the first argument chooses the command, and it must be one letter after / or -, with
// nothing but a colon allowed behind it. "/p:1234" leaves the rest ":1234" and so the window
// "1234"; "/preview" leaves "review" and is refused.
SaverCommand read_command(const std::vector<std::wstring>& arguments) {
    SaverCommand command;
    if (arguments.empty()) return command;
    const std::wstring first = lower(arguments[0]);
    if (first.size() < 2 || (first[0] != L'/' && first[0] != L'-')) return {SaverCommand::Kind::refuse, {}};
    const wchar_t letter = first[1];
    std::wstring rest = first.substr(2);
    if (!rest.empty() && rest[0] == L':')
        rest = rest.substr(1);
    else if (!rest.empty())
        return {SaverCommand::Kind::refuse, {}};
    // The handle may be an argument of its own: "/p 1234" has an empty rest and takes "1234" from
    // here. For /s the value is fetched but not used.
    if (rest.empty() && arguments.size() > 1) rest = arguments[1];
    switch (letter) {
        case L's':
            return {SaverCommand::Kind::run, {}};
        case L'p':
        case L'l':
            // A preview has nowhere to draw without a window, whereas the settings below accept an
            // empty owner.
            if (rest.empty()) return {SaverCommand::Kind::refuse, {}};
            return {SaverCommand::Kind::preview, rest};
        case L'c':
            return {SaverCommand::Kind::settings, rest};
        default:
            return {SaverCommand::Kind::refuse, {}};
    }
}

// Base 0 lets the prefix choose the notation: "0x1A2" and "418" give the same handle, and a
// leading 0 means octal. The whole text must be a number, so "12ab" gives null, as do empty text
// and "0".
HWND window_from_text(const std::wstring& text) {
    if (text.empty()) return nullptr;
    wchar_t* end = nullptr;
    const unsigned long long value = std::wcstoull(text.c_str(), &end, 0);
    if (end == nullptr || *end != L'\0') return nullptr;
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
}

// Puts the saved settings into a command line and parses it as one, so they pass through the same
// option parser and reach run_session as ordinary options. `where` is the option that says which
// window to draw in.
int run_saver(const std::string& where) {
    const std::string speed = "--speed=" + std::to_string(linetrail::host::saved_saver_speed());
    const std::string look =
        std::string("--look=") + linetrail::host::look_name(linetrail::host::saved_saver_look());
    std::vector<std::string> words{"linetrail.scr", where, speed, look};
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, which must not grow or change until parsing
    // is over. The closing null is not counted in the argument count passed below.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    using linetrail::host::CommandLine;
    const CommandLine command_line =
        linetrail::host::parse_command_line(static_cast<int>(words.size()), argv.data());
    if (command_line.action != CommandLine::Action::run) {
        std::cerr << command_line.message << '\n';
        return 2;
    }
    try {
        return linetrail::host::run_session(command_line.options, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "linetrail: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    // Word 0 is the program's name. The others are copied because LocalFree releases the whole
    // block they lie in.
    for (int i = 1; i < count; ++i) arguments.emplace_back(words[i]);
    ::LocalFree(words);

    const SaverCommand command = read_command(arguments);
    switch (command.kind) {
        case SaverCommand::Kind::run:
            return run_saver("--root");
        case SaverCommand::Kind::preview: {
            const HWND window = window_from_text(command.window);
            if (window == nullptr) {
                std::cerr << "linetrail.scr: /p: expected a window handle, not " << utf8_text(command.window)
                          << '\n';
                return 2;
            }
            // The handle is written out again in decimal, whatever notation it came in: 0x1A2
            // becomes --window-id=418.
            return run_saver("--window-id=" + std::to_string(reinterpret_cast<std::uintptr_t>(window)));
        }
        case SaverCommand::Kind::settings:
            // An owner that is missing or cannot be read becomes null and the dialog is still run,
            // unlike the preview, which ends with status 2.
            return linetrail::host::run_saver_settings(window_from_text(command.window));
        case SaverCommand::Kind::refuse:
            break;
    }
    std::cerr << "linetrail.scr: expected /s, /p HWND or /c\n";
    return 2;
}
