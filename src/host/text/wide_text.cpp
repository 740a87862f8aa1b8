/*
 * Converts between UTF-8 and UTF-16 with a first call that measures and a second that fills, and
 * builds one-line system error texts on top of that.
 */
#include "host/text/wide_text.h"

#include <windows.h>

namespace linetrail::host {

std::wstring wide_text(std::string_view text) {
    // The Windows conversion calls treat a length of 0 as an error, so empty text is answered
    // here.
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
    return wide;
}

std::string utf8_text(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

std::string system_error_text(unsigned long code) {
    wchar_t* words = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in words, hence the cast
    // and the LocalFree() below. IGNORE_INSERTS leaves placeholders such as %1 as they are, since
    // no arguments are passed.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::string text;
    if (length != 0 && words != nullptr) text = utf8_text(std::wstring_view(words, length));
    if (words != nullptr) ::LocalFree(words);
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    // Reached when the system has no text for the code, or nothing is left after trimming.
    if (text.empty()) text = "system error " + std::to_string(code);
    return text;
}

}  // namespace linetrail::host
