/*
 * Keeps the chosen look by name in the current user's registry. Reading falls back to sharp
 * whenever no usable name is found, while saving reports failure to its caller.
 */
#include "host/frontends/win32/saver_look_setting.h"

#include <windows.h>

#include "host/text/wide_text.h"

namespace linetrail::host {
namespace {

constexpr const wchar_t* kKey = L"Software\\Linetrail";
constexpr const wchar_t* kValue = L"Look";

}  // namespace

Look saved_saver_look() {
    wchar_t name[16]{};
    DWORD size = sizeof name;
    // The size is in bytes, and a name that does not fit the 16 characters with its NUL makes the
    // call fail, which also gives sharp.
    if (::RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS)
        return Look::sharp;
    std::string narrow;
    for (const wchar_t* at = name; *at != 0; ++at) narrow += *at < 0x80 ? static_cast<char>(*at) : '?';
    return look_named(narrow).value_or(Look::sharp);
}

// `problem` is written only when false is returned.
bool save_saver_look(Look look, std::string& problem) {
    HKEY key = nullptr;
    LSTATUS status =
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        const std::wstring name = wide_text(look_name(look));
        // The registry wants the size in bytes with the NUL counted: a five-letter name takes 12.
        status = ::RegSetValueExW(key, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                                  static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        problem = system_error_text(static_cast<unsigned long>(status));
        return false;
    }
    return true;
}

}  // namespace linetrail::host
