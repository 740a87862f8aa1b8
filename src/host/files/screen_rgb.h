// The monitor's picture as the RGB bytes a PNG file holds, row after row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/screen.h"

namespace linetrail::host {

// Three bytes a pixel (red, green, blue), each row led by `row_lead` zero
// bytes (PNG's filter type "none" for a hand-made IDAT; none for libpng).
// False with `problem` set when the screen holds no picture.
bool screen_rgb(const pc::Screen& screen, std::size_t row_lead, std::vector<std::uint8_t>& rgb,
                std::string& problem);

}  // namespace linetrail::host
