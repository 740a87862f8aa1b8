/*
 * Paints the cursor straight into the picture's pixels, replacing what is there, so it has to come
 * after the picture is rendered.
 */
#include "host/picture/text_cursor.h"

namespace linetrail::host {
void draw_text_cursor(pc::Screen& screen, const pc::CursorView& cursor, std::uint32_t colour) {
    if (!cursor.visible || cursor.row < 0 || cursor.column < 0) return;
    const int left = cursor.column * cursor.cell_width;
    const int top = cursor.row * cursor.cell_height;
    // A cell that is only partly inside is skipped, not clipped.
    if (left + cursor.cell_width > screen.width || top + cursor.cell_height > screen.height) return;
    for (int line = 0; line < cursor.cell_height; ++line) {
        const bool lit = cursor.start_line <= cursor.stop_line
                             ? line >= cursor.start_line && line <= cursor.stop_line
                             : line >= cursor.start_line || line <= cursor.stop_line;
        if (!lit) continue;
        std::uint32_t* row =
            screen.pixels.data() + static_cast<std::size_t>(top + line) * screen.width + left;
        for (int x = 0; x < cursor.cell_width; ++x) row[x] = colour;
    }
}

}  // namespace linetrail::host
