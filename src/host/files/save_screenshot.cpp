// F12's picture saved where the Linux desktop keeps pictures.
#include <cstdlib>
#include <filesystem>

#include "host/files/screenshot.h"
#include "host/files/screenshot_file.h"

namespace linetrail::host {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from a null pointer, so an unset variable reads as an empty
    // one.
    return value == nullptr ? std::string() : std::string(value);
}

// The pictures folder, or the current one when there is none, and its files.
template <typename Use>
auto in_screenshot_folder(Use use) {
    namespace fs = std::filesystem;
    std::string folder = pictures_directory(environment("XDG_CONFIG_HOME"), environment("HOME"),
                                            environment("XDG_PICTURES_DIR"));
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing: is_directory
    // then returns false and the current folder is used.
    if (folder.empty() || !fs::is_directory(folder, error)) folder = fs::current_path(error).string();
    // Both functions refer to this call's locals, folder and error, so use must finish with them
    // before it returns and must not hand the PictureFolder back.
    return use(PictureFolder{[&](const std::string& name) { return (fs::path(folder) / name).string(); },
                             [&](const std::string& path) { return fs::exists(path, error); }});
}

}  // namespace

Screenshot save_screenshot(const pc::VirtualPc& pc, int scale) {
    return in_screenshot_folder(
        [&](const PictureFolder& folder) { return save_screenshot_in(pc, scale, folder); });
}

std::string new_screenshot_folder_path(std::string_view extension) {
    return in_screenshot_folder(
        [&](const PictureFolder& folder) { return new_file_path_in(folder, extension); });
}

}  // namespace linetrail::host
