// Where the picture goes in a terminal that draws pixels: the largest whole
// multiple of the monitor's 320x200 that fits the text area (with a line
// left under it, for the hint and so that drawing at the bottom never
// scrolls), centred as the braille picture is, on the cell grid, since both
// protocols start a picture at a cell's top-left corner.
#pragma once

#include <optional>

#include "host/terminal_io/terminal_device.h"

namespace linetrail::host {

struct PixelPlacement {
    int scale_x = 1;  // terminal pixels a picture pixel takes
    int scale_y = 1;
    int width = 0;  // the picture in terminal pixels
    int height = 0;
    int cell_width = 0;  // a character cell in pixels
    int cell_height = 0;
    int column = 0;  // the cell of its top-left corner
    int row = 0;
    int rows = 0;  // text rows it covers, from `row`
    bool operator==(const PixelPlacement&) const = default;
};

// The picture of `picture_width` x `picture_height` pixels (one of the
// monitor's resolutions) in a terminal of `size`; nothing when the terminal
// does not say its size in pixels or the picture does not fit even once.
std::optional<PixelPlacement> place_pixels(TerminalSize size, int picture_width, int picture_height);

}  // namespace linetrail::host
