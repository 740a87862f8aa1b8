/*
 * Finds the colour of the text cursor from the adapter's memory and paints the cursor into a
 * rendered screen. The colour comes from the attribute of the cell under the cursor; the drawing
 * needs only the cursor's geometry and that colour.
 */
#include "host/front_ends/text_cursor.h"

namespace linetrail::host {
namespace {

// The PC's 16 colours, in the order of the attribute's colour numbers.
constexpr std::uint32_t kPcColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr std::uint32_t kMonochromeNormal = 0x00AA00;
constexpr std::uint32_t kMonochromeBright = 0x55FF55;

}  // namespace

std::uint32_t text_cursor_colour(const pc::VirtualPc& pc, const pc::CursorView& cursor, int columns) {
    const std::size_t cell = static_cast<std::size_t>(cursor.row) * columns + cursor.column;
    if (pc.monitor() == pc::Adapter::monochrome) {
        const auto& memory = pc.mda().memory();
        // Each cell is a character byte and then an attribute byte, hence the doubling and the +
        // 1. With start address 0 and 80 columns, row 1, column 2 is cell 82 and its attribute is
        // at 165. The remainder wraps addresses past the end of memory.
        const std::size_t at = (pc.mda().start_address() * 2u + cell * 2 + 1) % memory.size();
        return (memory[at] & 0x08) != 0 ? kMonochromeBright : kMonochromeNormal;
    }
    const auto& memory = pc.cga().memory();
    const std::size_t at = (pc.cga().start_address() * 2u + cell * 2 + 1) % memory.size();
    // The low four bits are the foreground colour: attribute 0x1E picks entry 14, 0xFFFF55.
    return kPcColours[memory[at] & 0x0F];
}

void draw_text_cursor(pc::Screen& screen, const pc::CursorView& cursor, std::uint32_t colour) {
    if (!cursor.visible || cursor.row < 0 || cursor.column < 0) return;
    const int left = cursor.column * cursor.cell_width;
    const int top = cursor.row * cursor.cell_height;
    // A cursor that does not fit wholly inside the picture is not drawn, so no row is written past
    // its edge.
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
