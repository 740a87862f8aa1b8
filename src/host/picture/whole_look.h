// The whole look: every pixel of the screen the same block of a x b window
// pixels, so no row or column is drawn a pixel wider than another, with the
// block's shape as near the monitor's own as the window allows.
#pragma once

#include <optional>

#include "host/picture/window_layout.h"

namespace linetrail::host {

struct PixelBlock {
    int across = 0;  // a: window columns per screen pixel
    int down = 0;    // b: window rows per screen pixel
    bool operator==(const PixelBlock&) const = default;
};

// The block a screen of `source_width` x `source_height` pixels (320x200,
// 640x200, 720x350) takes in `window`, as large as fits with b/a near the
// shape a pixel has on the 4:3 monitor, s = 3*width / (4*height) (1.2 for
// 320x200, 2.4 for 640x200): b is the most window rows a screen row can
// take and a, of the two whole numbers either side of b/s, the one that
// makes b/a nearer s; when the window is too narrow for that a, a is the
// most columns that fit and b, of the two either side of a*s, the nearer.
// Of two equally near, the larger. Empty when not even 1x1 fits (the
// window is smaller than the screen). 1600x1200 gives 5x6, which is s.
std::optional<PixelBlock> whole_block(WindowSize window, int source_width, int source_height);

// The picture's place with `block`: centred, black bars around it.
PictureRect whole_place(WindowSize window, int source_width, int source_height, PixelBlock block);

}  // namespace linetrail::host
