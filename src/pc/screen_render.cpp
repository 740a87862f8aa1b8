// What the monitor shows: the picture made from the adapter's memory and
// registers, and where the text cursor is.
//
// There is no character-generator ROM on this machine (and none may be
// copied), so text is drawn schematically: a blank character (space, 00h or
// FFh) shows only its background, and every other character shows as a solid
// block of its foreground colour inset by one pixel on each side of the cell.
#include "pc/screen_render.h"

#include <algorithm>
#include <array>

#include "pc/adapter_palette.h"
#include "pc/display_colours.h"
#include "pc/virtual_pc.h"

namespace linetrail::pc {
namespace {

// Draws pictures from adapter memory and registers, and works out the text cursor from the BIOS
// data area. A full render first sizes and blackens the Screen, then walks video memory from the
// start address, wrapping at its end, and turns each byte or character cell into pixels. Control
// runs from VirtualPc::render to the adapter's renderer, where the colour one picks black,
// graphics or text by its mode-control bits. The partial redraw shares the graphics loop with the
// full one, so both give the same pixels, but it relies on an earlier full render having sized the
// Screen.
constexpr int kTextRows = 25;

bool is_blank_character(std::uint8_t character) {
    return character == 0x20 || character == 0x00 || character == 0xFF;
}

// Uses assign so that old pixels go too, even at an unchanged size; the video-off paths rely on
// this to leave a black picture.
void resize(Screen& screen, int width, int height) {
    screen.width = width;
    screen.height = height;
    screen.pixels.assign(static_cast<std::size_t>(width) * height, 0x000000);
}

// One character cell: background everywhere, then the inset block.
void draw_cell(Screen& screen, int x0, int y0, int width, int height, bool filled, std::uint32_t foreground,
               std::uint32_t background) {
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = &screen.pixels[static_cast<std::size_t>(y0 + y) * screen.width + x0];
        std::fill_n(row, width, background);
        // Skips the first and last line and one pixel at either side: an 8x8 cell gets a 6x6
        // block, a 9x14 cell a 7x12 one.
        if (filled && y > 0 && y < height - 1) std::fill_n(row + 1, width - 2, foreground);
    }
}

// Rows [first_row, end_row), bytes [first_byte, end_byte) of each.
void draw_cga_graphics_area(const Cga& cga, Screen& screen, int first_row, int end_row, int first_byte,
                            int end_byte) {
    const auto& memory = cga.memory();
    // The register counts words, memory is indexed in bytes.
    const std::size_t start = static_cast<std::size_t>(cga.start_address()) * 2;
    const bool high_resolution = cga.mode_control() & Cga::kHighResolution;
    const std::array<std::uint32_t, 4> palette = graphics_palette(cga).colours;
    const int pixels_per_byte = high_resolution ? 8 : 4;
    for (int y = first_row; y < end_row; ++y) {
        // Even rows come from the first bank and odd rows from the second, 80 bytes to a row in
        // each: row 3 is the odd bank's second line, at start + 80.
        const std::size_t bank = (y & 1) ? Cga::kOddBank : 0;
        const std::size_t line = start + static_cast<std::size_t>(y >> 1) * 80;
        std::uint32_t* out =
            &screen.pixels[static_cast<std::size_t>(y) * screen.width + first_byte * pixels_per_byte];
        for (int column = first_byte; column < end_byte; ++column) {
            // The wrap is applied before the bank is added, so a scrolled row comes round within
            // its own bank and never runs into the other.
            const std::uint8_t byte = memory[bank + ((line + column) & (Cga::kOddBank - 1))];
            if (high_resolution) {
                for (int bit = 7; bit >= 0; --bit) *out++ = palette[(byte >> bit) & 1];
            } else {
                // The leftmost pixel sits in the top two bits: 1Bh gives colours 0, 1, 2, 3.
                for (int shift = 6; shift >= 0; shift -= 2) *out++ = palette[(byte >> shift) & 3];
            }
        }
    }
}

void render_cga_graphics(const Cga& cga, Screen& screen) {
    const bool high_resolution = cga.mode_control() & Cga::kHighResolution;
    resize(screen, high_resolution ? 640 : 320, 200);
    // 80 bytes cover a row at either width: 320 pixels at 2 bits, or 640 at 1 bit.
    draw_cga_graphics_area(cga, screen, 0, 200, 0, 80);
}

void render_cga_text(const Cga& cga, Screen& screen) {
    const int columns = cga.mode_control() & Cga::kEightyColumns ? 80 : 40;
    resize(screen, columns * 8, kTextRows * 8);
    const auto& memory = cga.memory();
    // Attribute 9Fh has background 1 with blinking on and 9 with it off.
    const bool blink = cga.mode_control() & Cga::kBlink;
    std::size_t offset = static_cast<std::size_t>(cga.start_address()) * 2;
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < columns; ++column, offset += 2) {
            const std::uint8_t character = memory[offset & (Cga::kMemoryBytes - 1)];
            const std::uint8_t attribute = memory[(offset + 1) & (Cga::kMemoryBytes - 1)];
            // Bit 7 blinks the character when blinking is on (shown here as
            // steady), otherwise it brightens the background.
            const int background = blink ? (attribute >> 4) & 0x07 : attribute >> 4;
            draw_cell(screen, column * 8, row * 8, 8, 8, !is_blank_character(character),
                      kCgaColours[attribute & 0x0F], kCgaColours[background]);
        }
    }
}

}  // namespace

void render_mda(const Mda& mda, Screen& screen) {
    constexpr int kColumns = 80;
    constexpr int kCellWidth = 9;
    constexpr int kCellHeight = 14;
    constexpr int kUnderlineLine = 12;
    resize(screen, kColumns * kCellWidth, kTextRows * kCellHeight);
    if (!(mda.mode_control() & Mda::kVideoOn)) return;
    const auto& memory = mda.memory();
    std::size_t offset = static_cast<std::size_t>(mda.start_address()) * 2;
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < kColumns; ++column, offset += 2) {
            const std::uint8_t character = memory[offset & (Mda::kMemoryBytes - 1)];
            const std::uint8_t attribute = memory[(offset + 1) & (Mda::kMemoryBytes - 1)];
            const int x0 = column * kCellWidth;
            const int y0 = row * kCellHeight;
            const std::uint32_t lit = attribute & 0x08 ? kMonochromeBright : kMonochromeNormal;
            // Drops bits 3 and 7, so a bright or blinking variant is classed with its plain form:
            // 09h and 81h both count as 01h, underlined.
            const std::uint8_t kind = attribute & 0x77;
            if (kind == 0x00) {
                draw_cell(screen, x0, y0, kCellWidth, kCellHeight, false, kMonochromeOff, kMonochromeOff);
            } else if (kind == 0x70) {
                // Reverse video ignores `lit`: the block is dark on the normal shade even when bit
                // 3 is set.
                draw_cell(screen, x0, y0, kCellWidth, kCellHeight, !is_blank_character(character),
                          kMonochromeOff, kMonochromeNormal);
            } else {
                draw_cell(screen, x0, y0, kCellWidth, kCellHeight, !is_blank_character(character), lit,
                          kMonochromeOff);
                // Drawn after the cell, over the block's last line, at the full 9 pixels so that
                // neighbouring underlines join; blank characters get it too.
                if (kind == 0x01) {
                    std::uint32_t* line =
                        &screen.pixels[static_cast<std::size_t>(y0 + kUnderlineLine) * screen.width + x0];
                    std::fill_n(line, kCellWidth, lit);
                }
            }
        }
    }
}

bool render_cga_area(const Cga& cga, Screen& screen, int first_row, int end_row, int first_column,
                     int end_column) {
    const std::uint8_t control = cga.mode_control();
    if ((control & Cga::kVideoOn) == 0 || (control & Cga::kGraphics) == 0) return false;
    const int width = control & Cga::kHighResolution ? 640 : 320;
    // The drawing loop writes without bounds checks, so the picture must already have exactly this
    // mode's size. It is not resized here, since that would wipe the part to be kept.
    if (screen.width != width || screen.height != 200 ||
        screen.pixels.size() != static_cast<std::size_t>(width) * 200) {
        return false;
    }
    const int pixels_per_byte = width / 80;
    const int first_byte = std::max(first_column, 0) / pixels_per_byte;
    // Rounds up while the first byte rounds down: at 320 wide, columns [5, 9) become bytes [1, 3),
    // which redraws pixels 4 to 11.
    const int end_byte = (std::min(end_column, width) + pixels_per_byte - 1) / pixels_per_byte;
    draw_cga_graphics_area(cga, screen, std::max(first_row, 0), std::min(end_row, 200), first_byte, end_byte);
    return true;
}

void render_cga(const Cga& cga, Screen& screen) {
    const std::uint8_t control = cga.mode_control();
    // Tested before the mode, so that video memory is not shown while the adapter's output is off.
    if (!(control & Cga::kVideoOn)) {
        // Video off: the picture is black, at the size the mode would have.
        const bool wide = control & Cga::kGraphics ? (control & Cga::kHighResolution) != 0
                                                   : (control & Cga::kEightyColumns) != 0;
        resize(screen, wide ? 640 : 320, 200);
        return;
    }
    if (control & Cga::kGraphics) {
        render_cga_graphics(cga, screen);
    } else {
        render_cga_text(cga, screen);
    }
}

void VirtualPc::render(Screen& screen) const {
    if (monitor_ == Adapter::monochrome) {
        render_mda(mda_, screen);
    } else {
        render_cga(cga_, screen);
    }
}

CursorView VirtualPc::cursor() const {
    CursorView view;
    const std::uint16_t shape = bda_.read16(bda::kCursorShape);
    // Masked to 0..7, which keeps the lookup within eight position words, one per page.
    const std::uint8_t page = bda_.read8(bda::kActivePage) & 0x07;
    const std::uint16_t position = bda_.read16(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * page));
    // Row in the high byte, column in the low: 0A05h is row 10, column 5.
    view.row = position >> 8;
    view.column = position & 0xFF;
    view.start_line = (shape >> 8) & 0x1F;
    view.stop_line = shape & 0x1F;
    const bool hidden = (shape & 0x2000) != 0;
    if (monitor_ == Adapter::monochrome) {
        view.cell_width = 9;
        view.cell_height = 14;
        view.visible = !hidden;
    } else {
        view.visible = !hidden && !(cga_.mode_control() & Cga::kGraphics);
    }
    return view;
}

}  // namespace linetrail::pc
