/*
 * Works out the pictures folder from the desktop's settings, and makes the file name and user
 * message for a screenshot. The folder search starts from the environment's value and lets
 * assignments in user-dirs.dirs override it; each matching line goes through unquoted_value().
 */
#include "host/files/screenshot.h"

#include <ctime>
#include <fstream>

#include "host/text/message_text.h"

namespace linetrail::host {
namespace {

// The value of a shell assignment as xdg-user-dirs writes it: in double
// quotes, with \ before ", \, $ and `; "$HOME" at the start is the home folder.
std::string unquoted_value(std::string text, const std::string& home) {
    // Trailing blanks and a carriage return go first, or the closing quote would not be the last
    // character.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.pop_back();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::string value;
    bool home_prefix = false;
    // Tested before backslashes are removed, so an escaped \$HOME stays plain text.
    if (text.starts_with("$HOME")) {
        home_prefix = true;
        text.erase(0, 5);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the backslash and takes the next character as it is: a\$b becomes a$b. A lone
        // backslash at the end is kept.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        value += text[i];
    }
    return home_prefix ? home + value : value;
}

}  // namespace

std::string pictures_directory(const std::string& config_home, const std::string& home,
                               const std::string& environment_value) {
    // With neither folder given this is empty, no file is read and environment_value stands.
    const std::string config = !config_home.empty() ? config_home : home.empty() ? "" : home + "/.config";
    std::string found = environment_value;
    if (!config.empty()) {
        std::ifstream dirs(config + "/user-dirs.dirs");
        std::string line;
        // Read as the shell sources it: the last assignment wins.
        while (std::getline(dirs, line)) {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            // The view points into line, so it holds only until the next getline(); the value is
            // copied out before that.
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

std::string screenshot_message(const Screenshot& shot) {
    if (!shot.problem.empty()) return "screenshot not saved: " + shot.problem;
    return "screenshot saved as " + without_controls(shot.path);
}

}  // namespace linetrail::host
