// The monitor's picture as a PNG file: 8-bit RGB, one pixel per pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/screen.h"

namespace linetrail::host {

// The bytes of a PNG file holding `screen`, or empty with `problem` set.
std::optional<std::vector<std::uint8_t>> encode_png(const pc::Screen& screen, std::string& problem);

}  // namespace linetrail::host
