#include "host/picture/render_monitor.h"

#include "host/picture/text_cursor.h"
#include "pc/display_colours.h"

namespace linetrail::host {
namespace {

// The colour the adapter draws the cursor in: the foreground of the character
// cell it stands on (for the monochrome adapter, normal or bright green).
std::uint32_t text_cursor_colour(const pc::VirtualPc& pc, const pc::CursorView& cursor, int columns) {
    const std::size_t cell = static_cast<std::size_t>(cursor.row) * columns + cursor.column;
    if (pc.monitor() == pc::Adapter::monochrome) {
        const auto& memory = pc.mda().memory();
        const std::size_t at = (pc.mda().start_address() * 2u + cell * 2 + 1) % memory.size();
        return (memory[at] & 0x08) != 0 ? pc::kMonochromeBright : pc::kMonochromeNormal;
    }
    const auto& memory = pc.cga().memory();
    const std::size_t at = (pc.cga().start_address() * 2u + cell * 2 + 1) % memory.size();
    return pc::kCgaColours[memory[at] & 0x0F];
}

}  // namespace

void render_monitor(const pc::VirtualPc& pc, bool cursor_lit, pc::Screen& screen) {
    pc.render(screen);
    const pc::CursorView cursor = pc.cursor();
    if (!cursor.visible || !cursor_lit || cursor.cell_width <= 0) return;
    draw_text_cursor(screen, cursor, text_cursor_colour(pc, cursor, screen.width / cursor.cell_width));
}

}  // namespace linetrail::host
