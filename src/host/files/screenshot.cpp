#include "host/files/screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/files/output_file.h"
#include "host/files/png_encoder.h"
#include "host/picture/scaled_screen.h"
#include "host/text/message_text.h"

namespace linetrail::host {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The value of a shell assignment as xdg-user-dirs writes it: in double
// quotes, with \ before ", \, $ and `; "$HOME" at the start is the home folder.
std::string unquoted_value(std::string text, const std::string& home) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.pop_back();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::string value;
    bool home_prefix = false;
    if (text.starts_with("$HOME")) {
        home_prefix = true;
        text.erase(0, 5);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        value += text[i];
    }
    return home_prefix ? home + value : value;
}

}  // namespace

std::string pictures_directory(const std::string& config_home, const std::string& home,
                               const std::string& environment_value) {
    const std::string config = !config_home.empty() ? config_home : home.empty() ? "" : home + "/.config";
    std::string found = environment_value;
    if (!config.empty()) {
        std::ifstream dirs(config + "/user-dirs.dirs");
        std::string line;
        // Read as the shell sources it: the last assignment wins.
        while (std::getline(dirs, line)) {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            const std::string_view rest(line.c_str() + start);
            constexpr std::string_view kName = "XDG_PICTURES_DIR=";
            if (!rest.starts_with(kName)) continue;
            found = unquoted_value(std::string(rest.substr(kName.size())), home);
        }
    }
    return found;
}

std::string screenshot_file_name(const std::tm& when) {
    char name[64];
    std::strftime(name, sizeof name, "linetrail-%Y%m%d-%H%M%S.png", &when);
    return name;
}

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

std::string screenshot_message(const Screenshot& shot) {
    if (!shot.problem.empty()) return "screenshot not saved: " + shot.problem;
    return "screenshot saved as " + without_controls(shot.path);
}

}  // namespace linetrail::host
