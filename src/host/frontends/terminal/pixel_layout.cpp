#include "host/frontends/terminal/pixel_layout.h"

#include <algorithm>

namespace linetrail::host {
namespace {

// The monitor at scale 1: every resolution covers the same area of it.
constexpr int kUnitWidth = 320;
constexpr int kUnitHeight = 200;

}  // namespace

std::optional<PixelPlacement> place_pixels(TerminalSize size, int picture_width, int picture_height) {
    if (size.columns < 1 || size.rows < 2 || size.pixel_width < size.columns ||
        size.pixel_height < size.rows || picture_width < 1 || picture_height < 1)
        return std::nullopt;
    PixelPlacement place;
    place.cell_width = size.pixel_width / size.columns;
    place.cell_height = size.pixel_height / size.rows;
    const int usable_width = place.cell_width * size.columns;
    const int usable_height = place.cell_height * (size.rows - 1);
    // The largest multiple of the unit that fits and gives each of the
    // picture's pixels a whole number of terminal pixels each way (the
    // 640-pixel modes need an even one).
    int scale = std::min(usable_width / kUnitWidth, usable_height / kUnitHeight);
    while (scale > 0 &&
           ((scale * kUnitWidth) % picture_width != 0 || (scale * kUnitHeight) % picture_height != 0))
        --scale;
    if (scale == 0) return std::nullopt;
    place.width = scale * kUnitWidth;
    place.height = scale * kUnitHeight;
    place.scale_x = place.width / picture_width;
    place.scale_y = place.height / picture_height;
    place.column = (usable_width - place.width) / 2 / place.cell_width;
    place.row = (place.cell_height * size.rows - place.height) / 2 / place.cell_height;
    place.rows = (place.height + place.cell_height - 1) / place.cell_height;
    // Never down to the last line.
    place.row = std::min(place.row, size.rows - 1 - place.rows);
    return place;
}

}  // namespace linetrail::host
