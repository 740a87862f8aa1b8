// A terminal's colour depth as it names the test cases that run at it.
#pragma once

#include <string>

#include "host/terminal_io/terminal_colours.h"

namespace linetrail::host {

inline std::string depth_name(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::direct:
            return "direct";
        case ColourDepth::indexed256:
            return "indexed256";
        case ColourDepth::ansi16:
            return "ansi16";
    }
    return "unknown";
}

}  // namespace linetrail::host
