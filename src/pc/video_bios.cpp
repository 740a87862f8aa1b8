// INT 10h, the BIOS video services, on the colour and monochrome adapters.
// Like the BIOS, these work from what the BIOS data area says (mode, columns,
// page) and program the adapter registers to match.
#include <algorithm>
#include <cstdio>

#include "pc/virtual_pc.h"

namespace linetrail::pc {
namespace {

constexpr int kRows = 25;
constexpr std::uint16_t kTextBlank = 0x0720;  // space, light grey on black
constexpr std::uint8_t kMonochromeModeControl = 0x29;

// Per-mode values that set_mode() copies to the BIOS data area and the adapter. Page sizes are in
// bytes, with text pages rounded up: 80 * 25 * 2 = 4000 becomes 1000h (4096). In graphics modes
// the columns are still character cells.
struct ModeFacts {
    std::uint8_t columns;
    std::uint16_t page_size;
    std::uint8_t mode_control;
};

// Modes 0..7. Mode 7's mode-control value is the monochrome adapter's.
constexpr ModeFacts kModes[8] = {
    {40, 0x0800, 0x2C}, {40, 0x0800, 0x28}, {80, 0x1000, 0x2D}, {80, 0x1000, 0x29},
    {40, 0x4000, 0x2A}, {40, 0x4000, 0x2E}, {80, 0x4000, 0x1E}, {80, 0x1000, kMonochromeModeControl},
};

bool is_graphics(std::uint8_t mode) {
    return mode >= 4 && mode <= 6;
}

std::uint8_t high(std::uint16_t word) {
    return static_cast<std::uint8_t>(word >> 8);
}
std::uint8_t low(std::uint16_t word) {
    return static_cast<std::uint8_t>(word & 0xFF);
}

}  // namespace

// Any open key test is finished before the service runs, so the trace line below carries the new
// count and the hook sees the screen unchanged by this call. The service number is in AH; only 03h
// and 0Fh write results back to the registers.
void VirtualPc::int10(Registers& registers) {
    begin_platform_access(false);
    if (trace_ != nullptr) {
        char args[24];
        std::snprintf(args, sizeof args, "%04X %04X %04X %04X", registers.ax, registers.bx, registers.cx,
                      registers.dx);
        trace_line("int10", args);
    }
    switch (high(registers.ax)) {
        case 0x00:
            video_set_mode(low(registers.ax));
            break;
        case 0x01:
            video_set_cursor_shape(registers);
            break;
        case 0x02:
            video_set_cursor_position(registers);
            break;
        case 0x03:
            video_read_cursor(registers);
            break;
        case 0x05:
            video_select_page(low(registers.ax));
            break;
        case 0x06:
            video_scroll_up(registers);
            break;
        case 0x09:
            video_write_character(registers);
            break;
        case 0x0B:
            video_set_colours(registers);
            break;
        case 0x0F:
            video_get_mode(registers);
            break;
        default:
            break;  // not a service this machine has
    }
}

void VirtualPc::video_set_mode(std::uint8_t requested) {
    // Bit 7 asks a real BIOS to keep video memory; this one ignores it.
    std::uint8_t mode = requested & 0x7F;
    // An unknown mode leaves the screen and the data area as they were. The check comes before the
    // equipment test, so even a monochrome machine ignores such a request instead of switching to
    // mode 7.
    if (mode > 7) return;
    // With the equipment word set to monochrome there is only one mode.
    if ((bda_.read16(bda::kEquipment) & 0x30) == 0x30) mode = 7;
    set_mode(mode);
}

// The mode indexes kModes directly, so callers must pass 0 to 7; the constructor masks its start
// mode and video_set_mode() checks the request. The data area and the adapter are set together
// because later services read the data area while rendering reads the adapter.
void VirtualPc::set_mode(std::uint8_t mode) {
    const ModeFacts& facts = kModes[mode];
    bda_.write8(bda::kVideoMode, mode);
    bda_.write16(bda::kColumns, facts.columns);
    bda_.write16(bda::kPageSize, facts.page_size);
    bda_.write16(bda::kPageStart, 0);
    bda_.write8(bda::kActivePage, 0);
    // Every page's cursor goes back to the top left corner, not just that of page 0.
    for (std::uint16_t page = 0; page < 8; ++page) {
        bda_.write16(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * page), 0);
    }
    bda_.write16(bda::kCursorShape, mode == 7 ? 0x0B0C : 0x0607);
    bda_.write16(bda::kCrtcPort, mode == 7 ? 0x3B4 : 0x3D4);
    bda_.write8(bda::kModeControl, facts.mode_control);
    const std::uint8_t colour_select = mode == 6 ? 0x3F : 0x30;
    bda_.write8(bda::kColourSelect, colour_select);
    // Only the chosen adapter is programmed and cleared. The other keeps its memory and registers,
    // though it is no longer the one on the monitor.
    if (mode == 7) {
        mda_.set_mode_control(facts.mode_control);
        mda_.set_start_address(0);
        mda_.fill_words(kTextBlank);
        monitor_ = Adapter::monochrome;
    } else {
        cga_.set_mode_control(facts.mode_control);
        cga_.set_colour_select(colour_select);
        cga_.set_start_address(0);
        cga_.fill_words(is_graphics(mode) ? 0x0000 : kTextBlank);
        monitor_ = Adapter::colour;
    }
}

// Storing the word is enough, because VirtualPc::cursor() decodes it from the data area.
void VirtualPc::video_set_cursor_shape(const Registers& registers) {
    bda_.write16(bda::kCursorShape, registers.cx);
}

void VirtualPc::video_set_cursor_position(const Registers& registers) {
    // The page comes from BH and may differ from the visible one. DX is stored as it is, row in
    // the high byte and column in the low byte, without checking it against the screen size.
    const std::uint8_t page = high(registers.bx) & 0x07;
    bda_.write16(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * page), registers.dx);
}

void VirtualPc::video_read_cursor(Registers& registers) {
    const std::uint8_t page = high(registers.bx) & 0x07;
    registers.dx = bda_.read16(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * page));
    registers.cx = bda_.read16(bda::kCursorShape);
}

void VirtualPc::video_select_page(std::uint8_t page) {
    // In mode 3, page 2 starts at byte 2 * 1000h = 2000h, which is CRTC address 1000h. In graphics
    // modes the data area is updated but the adapter's start address is left alone.
    const std::uint16_t start = static_cast<std::uint16_t>(page * bda_.read16(bda::kPageSize));
    bda_.write8(bda::kActivePage, page);
    bda_.write16(bda::kPageStart, start);
    const std::uint8_t mode = bda_.read8(bda::kVideoMode);
    // The CRTC counts its start address in words.
    if (mode == 7) {
        mda_.set_start_address(static_cast<std::uint16_t>(start / 2));
    } else if (!is_graphics(mode)) {
        cga_.set_start_address(static_cast<std::uint16_t>(start / 2));
    }
}

void VirtualPc::video_scroll_up(const Registers& registers) {
    const std::uint8_t mode = bda_.read8(bda::kVideoMode);
    // The program can write the mode byte in the data area itself, so it is checked before it
    // indexes kModes.
    if (mode > 7) return;
    const int columns = kModes[mode].columns;
    const int top = high(registers.cx);
    const int left = low(registers.cx);
    // The window's far corner is cut to the screen; a window that starts beyond it, or is inside
    // out, does nothing.
    const int bottom = std::min<int>(high(registers.dx), kRows - 1);
    const int right = std::min<int>(low(registers.dx), columns - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    // A count of 0, or one as large as the window, blanks the whole window. For rows 5 to 10 and a
    // count of 2, rows 5 to 8 take the contents of 7 to 10, and rows 9 and 10 are blanked.
    const int lines = low(registers.ax) == 0 || low(registers.ax) >= height ? height : low(registers.ax);
    const std::uint8_t fill = high(registers.bx);

    if (!is_graphics(mode)) {
        std::uint8_t* memory = mode == 7 ? mda_.memory().data() : cga_.memory().data();
        const std::size_t mask = (mode == 7 ? Mda::kMemoryBytes : Cga::kMemoryBytes) - 1;
        // Text scrolling works on the active page, through the start that video_select_page()
        // stored.
        const std::size_t page_start = bda_.read16(bda::kPageStart);
        const auto cell = [&](int row, int column) {
            return (page_start + static_cast<std::size_t>((row * columns + column) * 2)) & mask;
        };
        // Rows must go from top to bottom: each source lies below its destination and would
        // otherwise be overwritten before it was copied.
        for (int row = top; row <= bottom; ++row) {
            const int source = row + lines;
            for (int column = left; column <= right; ++column) {
                const std::size_t to = cell(row, column);
                if (source <= bottom) {
                    const std::size_t from = cell(source, column);
                    memory[to] = memory[from];
                    memory[to + 1] = memory[from + 1];
                } else {
                    memory[to] = 0x20;
                    memory[to + 1] = fill;
                }
            }
        }
        return;
    }

    // Graphics: a character cell is 8 scan lines high; a cell column is two
    // bytes wide in the four-colour modes and one byte in mode 6. Even scan
    // lines are in the first bank, odd ones in the second.
    const int bytes_per_column = mode == 6 ? 1 : 2;
    std::uint8_t* memory = cga_.memory().data();
    const auto line_start = [&](int scan_line) {
        return static_cast<std::size_t>((scan_line & 1) * Cga::kOddBank + (scan_line >> 1) * 80);
    };
    const std::size_t first_byte = static_cast<std::size_t>(left * bytes_per_column);
    const std::size_t width = static_cast<std::size_t>((right - left + 1) * bytes_per_column);
    for (int scan_line = top * 8; scan_line < (bottom + 1) * 8; ++scan_line) {
        // The distance is a multiple of 8 scan lines, so source and destination lie in the same
        // bank and the copied byte ranges never overlap.
        const int source = scan_line + lines * 8;
        std::uint8_t* to = memory + line_start(scan_line) + first_byte;
        if (source < (bottom + 1) * 8) {
            std::copy_n(memory + line_start(source) + first_byte, width, to);
        } else {
            // Here the fill from BH is a raw byte of pixels, not an attribute: four pixels in
            // modes 4 and 5, eight in mode 6.
            std::fill_n(to, width, fill);
        }
    }
}

void VirtualPc::video_write_character(const Registers& registers) {
    const std::uint8_t mode = bda_.read8(bda::kVideoMode);
    // There is no character generator on this machine, so graphics modes
    // cannot draw a character: the call does nothing there.
    if (mode > 7 || is_graphics(mode)) return;
    const std::uint8_t page = high(registers.bx) & 0x07;
    const std::uint16_t position = bda_.read16(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * page));
    const int columns = kModes[mode].columns;
    std::uint8_t* memory = mode == 7 ? mda_.memory().data() : cga_.memory().data();
    const std::size_t mask = (mode == 7 ? Mda::kMemoryBytes : Cga::kMemoryBytes) - 1;
    // In mode 3, page 1 with the cursor at row 2, column 3 gives 4096 + (2 * 80 + 3) * 2 = 4422.
    std::size_t offset = static_cast<std::size_t>(page) * bda_.read16(bda::kPageSize) +
                         static_cast<std::size_t>((high(position) * columns + low(position)) * 2);
    // CX is the repeat count, and 0 writes nothing. A long run continues on the next row and wraps
    // at the end of video memory; the stored cursor position does not move.
    for (std::uint16_t n = 0; n < registers.cx; ++n, offset += 2) {
        memory[offset & mask] = low(registers.ax);
        memory[(offset + 1) & mask] = low(registers.bx);
    }
}

void VirtualPc::video_set_colours(const Registers& registers) {
    // The change starts from the copy in the data area, and the result goes to both places so that
    // they stay in step.
    std::uint8_t value = bda_.read8(bda::kColourSelect);
    if (high(registers.bx) == 0) {
        // BH = 0 replaces the low five bits and keeps the rest: 30h with BL = 01h becomes 21h.
        value = static_cast<std::uint8_t>((value & 0xE0) | (low(registers.bx) & 0x1F));
    } else if (high(registers.bx) == 1) {
        // BH = 1 changes only bit 5, from the lowest bit of BL: 30h with BL = 0 becomes 10h.
        value = static_cast<std::uint8_t>((value & ~0x20) | ((registers.bx & 1) << 5));
    } else {
        return;
    }
    bda_.write8(bda::kColourSelect, value);
    cga_.set_colour_select(value);
}

void VirtualPc::video_get_mode(Registers& registers) {
    // The column count goes in AH and the mode in AL, so mode 3 answers 5003h. BH then receives
    // the active page, while BL keeps the caller's value.
    registers.ax = static_cast<std::uint16_t>(bda_.read8(bda::kColumns) << 8 | bda_.read8(bda::kVideoMode));
    registers.bx = static_cast<std::uint16_t>((bda_.read8(bda::kActivePage) << 8) | low(registers.bx));
}

}  // namespace linetrail::pc
