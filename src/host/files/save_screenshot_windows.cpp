// F12's picture saved in the user's Pictures folder, as Windows names it
// (wherever the user has moved it), else in the current folder.
#include <windows.h>
// After windows.h, which it needs.
#include <knownfolders.h>
#include <shlobj.h>

#include <ctime>

#include "host/files/output_file.h"
#include "host/files/png_encoder.h"
#include "host/files/screenshot.h"
#include "host/picture/scaled_screen.h"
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
    Screenshot shot;
    const std::string folder = pictures_folder();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = screenshot_file_name(local);
    const std::string stem = name.substr(0, name.size() - 4);
    std::string path = folder + "\\" + name;
    for (int copy = 2; exists(path) && copy < 100; ++copy)
        path = folder + "\\" + stem + "-" + std::to_string(copy) + ".png";

    pc::Screen screen;
    pc.render(screen);
    pc::Screen shown;
    scale_screen(screen, scale, shown);
    const auto png = encode_png(shown, shot.problem);
    if (!png) return shot;
    shot.problem = write_whole_file(path, *png);
    if (shot.problem.empty()) shot.path = path;
    return shot;
}

}  // namespace linetrail::host
