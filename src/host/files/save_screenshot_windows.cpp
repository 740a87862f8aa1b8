// F12's picture saved in the user's Pictures folder, as Windows names it
// (wherever the user has moved it), else in the current folder.
#include <windows.h>
// After windows.h, which it needs.
#include <knownfolders.h>
#include <shlobj.h>

#include "host/files/screenshot.h"
#include "host/files/screenshot_file.h"
#include "host/text/wide_text.h"

namespace linetrail::host {
namespace {

std::string pictures_folder() {
    wchar_t* folder = nullptr;
    std::string found;
    if (::SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &folder) == S_OK)
        found = utf8_text(folder);
    ::CoTaskMemFree(folder);
    if (!found.empty()) return found;
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring current(length, L'\0');
    current.resize(::GetCurrentDirectoryW(length, current.data()));
    return utf8_text(current);
}

bool exists(const std::string& path) {
    return ::GetFileAttributesW(wide_text(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

Screenshot save_screenshot(const pc::VirtualPc& pc, int scale) {
    const std::string folder = pictures_folder();
    return save_screenshot_in(pc, scale,
                              {[&](const std::string& name) { return folder + "\\" + name; }, exists});
}

std::string new_screenshot_folder_path(std::string_view extension) {
    const std::string folder = pictures_folder();
    return new_file_path_in({[&](const std::string& name) { return folder + "\\" + name; }, exists},
                            extension);
}

}  // namespace linetrail::host
