// The desktop icon: three bold strokes of the animation's colours, green,
// brown and red, bouncing in a zigzag across a black square. Drawn for each
// size rather than shrunk from one picture, so the strokes stay at least two
// pixels wide and every pixel is one of the palette's colours exactly. The
// installed icons are drawn with it at build time, and the window's own.
#pragma once

#include <cstdint>
#include <vector>

namespace linetrail::host {

struct IconPicture {
    int size = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
};

// `size` from 16 to 1024.
IconPicture draw_icon(int size);

}  // namespace linetrail::host
