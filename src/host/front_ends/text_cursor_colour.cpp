// Kept apart from the drawing, which needs no machine.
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
        const std::size_t at = (pc.mda().start_address() * 2u + cell * 2 + 1) % memory.size();
        return (memory[at] & 0x08) != 0 ? kMonochromeBright : kMonochromeNormal;
    }
    const auto& memory = pc.cga().memory();
    const std::size_t at = (pc.cga().start_address() * 2u + cell * 2 + 1) % memory.size();
    return kPcColours[memory[at] & 0x0F];
}

}  // namespace linetrail::host
