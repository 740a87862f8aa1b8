// The picture, or part of it, as a sixel image: six rows of pixels a band,
// each colour's pixels of a band one run of characters, repeats counted.
// Colours are in percent, as sixel has them: the nearest a terminal can show.
// Pixels left out are transparent (P2=1): what the terminal showed there
// stays, so a frame can draw only the pixels that changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/picture/window_layout.h"
#include "pc/screen.h"

namespace linetrail::host {

// Appends the image of `area` (in the scaled picture's pixels: `screen` with
// each pixel `scale_x` x `scale_y`, clipped to it) to `out`. With `drawn`
// (a flag a pixel of `screen`), only the flagged pixels are in it.
void append_sixel(const pc::Screen& screen, int scale_x, int scale_y, PictureRect area,
                  const std::vector<std::uint8_t>* drawn, std::string& out);

// A colour channel (0 to 255) in sixel's percent, rounded to the nearest.
constexpr int sixel_percent(std::uint32_t channel) {
    return static_cast<int>((channel * 100 + 127) / 255);
}

}  // namespace linetrail::host
