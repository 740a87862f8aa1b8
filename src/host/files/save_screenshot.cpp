// F12's picture saved where the Linux desktop keeps pictures.
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "host/files/output_file.h"
#include "host/files/png_encoder.h"
#include "host/files/screenshot.h"
#include "host/picture/scaled_screen.h"

namespace linetrail::host {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

Screenshot save_screenshot(const pc::VirtualPc& pc, int scale) {
    namespace fs = std::filesystem;
    Screenshot shot;
    std::string folder = pictures_directory(environment("XDG_CONFIG_HOME"), environment("HOME"),
                                            environment("XDG_PICTURES_DIR"));
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) folder = fs::current_path(error).string();

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = screenshot_file_name(local);
    const std::string stem = name.substr(0, name.size() - 4);
    fs::path path = fs::path(folder) / name;
    for (int copy = 2; fs::exists(path, error) && copy < 100; ++copy) {
        path = fs::path(folder) / (stem + "-" + std::to_string(copy) + ".png");
    }

    pc::Screen screen;
    pc.render(screen);
    pc::Screen shown;
    scale_screen(screen, scale, shown);
    const auto png = encode_png(shown, shot.problem);
    if (!png) return shot;
    shot.problem = write_whole_file(path.string(), *png);
    if (shot.problem.empty()) shot.path = path.string();
    return shot;
}

}  // namespace linetrail::host
