// F12 in the window and the terminal: the screen the monitor shows, saved as
// a PNG where the desktop keeps pictures.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "pc/virtual_pc.h"

namespace linetrail::host {

// The pictures folder as xdg-user-dir finds it: XDG_PICTURES_DIR from
// user-dirs.dirs in `config_home` (XDG_CONFIG_HOME, or `home`/.config when
// that is empty), else `environment_value` (the variable as set); empty when
// neither names one. "$HOME" at the start stands for `home`.
std::string pictures_directory(const std::string& config_home, const std::string& home,
                               const std::string& environment_value);

// "linetrail-YYYYMMDD-HHMMSS.png" for the local time `when`.
std::string screenshot_file_name(const std::tm& when);

struct Screenshot {
    std::string path;     // where it went, on success
    std::string problem;  // why not, else empty
};

// Saves what `pc`'s monitor shows now in the pictures folder, or in the
// current folder when there is none; a second one within the same second
// gets "-2", "-3", ... rather than replacing the first. At `scale` > 0 it is
// the 4:3 picture at that many times 320x240, as a window shows it; at 0 the
// video mode's own pixels.
Screenshot save_screenshot(const pc::VirtualPc& pc, int scale = 0);

// A path for a new file that F12 would name, with `extension` (".gif") in
// place of ".png": where the screenshots go, named for the local time, and
// no file's there yet.
std::string new_screenshot_folder_path(std::string_view extension);

// One line for the user about it.
std::string screenshot_message(const Screenshot& shot);

}  // namespace linetrail::host
