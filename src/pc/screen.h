// What a monitor shows: the picture and the text cursor, apart from the
// machine that makes them, for the code that only draws, scales or saves a
// picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace linetrail::pc {

// One frame of what the monitor shows, at the mode's own resolution:
// 320x200 (modes 4, 5 and 40-column text), 640x200 (mode 6 and 80-column
// text) or 720x350 (mode 7). Pixels are 0xRRGGBB, row by row. No cursor.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The text cursor as the monitor would show it, for front ends that draw it.
struct CursorView {
    bool visible = false;  // false in graphics modes and when hidden by its shape
    int row = 0;           // 0-based character row and column
    int column = 0;
    int cell_width = 8;  // character cell in pixels of the Screen
    int cell_height = 8;
    int start_line = 6;  // scan lines within the cell
    int stop_line = 7;
};

}  // namespace linetrail::pc
