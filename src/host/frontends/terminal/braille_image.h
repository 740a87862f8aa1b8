// The monitor's picture as braille characters: each character cell holds a
// block of 2x4 dots (U+2800 plus one bit per dot), so 320x200 pixels fill
// 160x50 cells with every pixel in its place.
#pragma once

#include <cstdint>
#include <vector>

#include "host/frontends/terminal/cell_frame.h"
#include "host/picture/picture_scaler.h"
#include "pc/screen.h"

namespace linetrail::host {

struct DotSize {
    int width = 0;
    int height = 0;
    bool operator==(const DotSize&) const = default;
};

// The smallest terminal the picture is drawn in at all.
constexpr int kMinimumColumns = 40;
constexpr int kMinimumRows = 12;

// How many dots the monitor gets in a terminal of `columns` x `rows` cells:
// 320x200 when it fits, else the largest size with the same 8:5 shape. Never
// more, since a dot cannot show less than one pixel of the 320-pixel modes.
// Zero when the terminal is smaller than the minimum.
DotSize braille_dots_for_terminal(int columns, int rows);

struct BrailleCell {
    std::uint8_t dots = 0;     // bit per dot; 0: no dot lit
    std::uint32_t colour = 0;  // 0xRRGGBB of most of the lit dots
    bool operator==(const BrailleCell&) const = default;
};

struct BrailleImage {
    int columns = 0;
    int rows = 0;
    std::uint32_t background = 0;  // the colour of the unlit dots; kept from one picture to the next
    std::vector<BrailleCell> cells;
    // What update_braille() needs to redo only some cells: the picture size
    // and dots last encoded, and (one pixel a dot only) its pixels and how
    // many of them are lit.
    int encoded_width = 0;
    int encoded_height = 0;
    DotSize encoded_dots;
    long lit = 0;
    std::vector<std::uint32_t> encoded_pixels;
    // The cells the last encode_braille() (all) or update_braille() made again.
    std::vector<CellSpan> redone;
    std::vector<std::uint8_t> cell_changed;  // a flag a cell, all clear between updates
    std::vector<std::uint8_t> row_changed;   // a flag a row of cells, the same
    const BrailleCell& at(int column, int row) const {
        return cells[static_cast<std::size_t>(row) * columns + column];
    }
};

// Lists in `image.redone` the cells flagged in `cell_changed` (of the rows
// flagged in `row_changed`), in reading order, and clears the flags.
void take_changed_cells(BrailleImage& image);

// The bit of the dot in `column` (0..1) and `row` (0..3) of a cell. The
// first three rows are numbered down each column before the bottom row.
constexpr std::uint8_t braille_dot_bit(int column, int row) {
    if (row == 3) return static_cast<std::uint8_t>(column == 0 ? 0x40 : 0x80);
    return static_cast<std::uint8_t>(1u << (column * 3 + row));
}

constexpr char32_t braille_character(std::uint8_t dots) {
    return static_cast<char32_t>(0x2800 + dots);
}

// Draws `screen` (any of the monitor's resolutions) into `dots`. The
// background is the screen's most common colour (when two colours share the
// screen half and half, the image's previous background stays); every other
// pixel is lit.
// When the screen has more pixels than there are dots, a dot is lit when any
// pixel under it is, so no lit pixel is lost. A cell takes the colour of most
// of its lit pixels, the first-seen colour on a tie.
void encode_braille(const pc::Screen& screen, DotSize dots, BrailleImage& image);

// As encode_braille(), for `screen` that differs from the picture `image`
// was last made of only in the rows `changed`: when every pixel is a dot,
// only the cells over the pixels of those rows that changed are made again
// (all of them when the background may have changed, or the size has).
void update_braille(const pc::Screen& screen, DotSize dots, const std::vector<RowSpan>& changed,
                    BrailleImage& image);

}  // namespace linetrail::host
