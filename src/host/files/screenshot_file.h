// A screenshot written as a new PNG file in a folder, the parts that are the
// same wherever the folder is; how its files are named and looked up is the
// platform's.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/files/screenshot.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

struct PictureFolder {
    std::function<std::string(const std::string& name)> path_of;  // the file `name` in the folder
    std::function<bool(const std::string& path)> taken;           // whether something is there already
};

// A path in `folder` for a new file named for the local time,
// "linetrail-YYYYMMDD-HHMMSS" and `extension` (".png"), that no file there
// has yet: "-2", "-3", ... after the time for a second one in a second.
std::string new_file_path_in(const PictureFolder& folder, std::string_view extension);

// Saves what `pc`'s monitor shows now at `scale` in `folder`, under a name
// for the local time that no file there has yet.
Screenshot save_screenshot_in(const pc::VirtualPc& pc, int scale, const PictureFolder& folder);

}  // namespace linetrail::host
