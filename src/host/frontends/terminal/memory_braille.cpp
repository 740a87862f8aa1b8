/*
 * Builds lookup tables from the current palette, then uses them to encode braille cells straight
 * from CGA memory. remember() has to run after a full render: it fills the tables, the memory copy
 * and known_. update() compares memory with that copy, marks the cells under the changed bytes,
 * adjusts the lit count and has encode_cell() remake the marked spans. The tables hold only for
 * the palette and background they were built with, so follows() is checked before each update.
 */
#include "host/frontends/terminal/memory_braille.h"

#include <algorithm>

#include "pc/adapter_palette.h"

namespace linetrail::host {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// High resolution is ruled out because its bytes hold eight one-bit pixels, while the tables here
// read a byte as four two-bit ones.
bool four_colour_mode(const pc::VirtualPc& pc) {
    const std::uint8_t control = pc.cga().mode_control();
    return pc.monitor() == pc::Adapter::colour && (control & pc::Cga::kGraphics) != 0 &&
           (control & pc::Cga::kVideoOn) != 0 && (control & pc::Cga::kHighResolution) == 0;
}

}  // namespace

void MemoryBraille::remember(const pc::VirtualPc& pc, DotSize dots, const BrailleImage& image) {
    // Dropped first, so that the early return below leaves update() refusing rather than working
    // from tables of an earlier palette.
    known_ = false;
    changes_.forget();
    if (!four_colour_mode(pc) || dots != DotSize{kWidth, kHeight} || image.encoded_width != kWidth ||
        image.encoded_height != kHeight || image.encoded_dots != dots)
        return;
    const pc::Cga& cga = pc.cga();
    const pc::GraphicsPalette palette = pc::graphics_palette(cga);
    background_ = image.background;
    for (std::size_t value = 0; value < 4; ++value) {
        colour_of_value_[value] = palette.colours[value];
        // Lit goes by colour, not by value: a nonzero value whose colour equals the background
        // lights no dot.
        value_lit_[value] = colour_of_value_[value] != background_ ? 1 : 0;
        slot_of_value_[value] = static_cast<std::uint8_t>(value);
        // Values that look the same share the lowest one's slot. If 1 and 3 have one colour, both
        // count in slot 1 and slot 3 stays zero.
        for (std::size_t same = 0; same < value; ++same) {
            if (colour_of_value_[same] == colour_of_value_[value]) {
                slot_of_value_[value] = static_cast<std::uint8_t>(same);
                break;
            }
        }
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        // When only value 0 is background, byte 0x1B holds pixels 0, 1, 2, 3 and counts 3.
        lit_in_byte_[byte] = static_cast<std::uint8_t>(value_lit_[byte >> 6] + value_lit_[(byte >> 4) & 3] +
                                                       value_lit_[(byte >> 2) & 3] + value_lit_[byte & 3]);
    }
    for (unsigned pair = 0; pair < 16; ++pair) {
        const unsigned left = pair >> 2;
        const unsigned right = pair & 3;
        for (int dot_row = 0; dot_row < 4; ++dot_row) {
            dots_of_pair_[dot_row][pair] =
                static_cast<std::uint8_t>((value_lit_[left] ? braille_dot_bit(0, dot_row) : 0) |
                                          (value_lit_[right] ? braille_dot_bit(1, dot_row) : 0));
        }
        // Four 8-bit counters in one word, added rather than ORed so that two pixels of one slot
        // make 2: pair 0101 with value 1 lit in its own slot gives 0x200. A cell has eight pixels,
        // so summing its four pairs never carries into the next counter.
        values_of_pair_[pair] = (value_lit_[left] ? 1u << (8 * slot_of_value_[left]) : 0) +
                                (value_lit_[right] ? 1u << (8 * slot_of_value_[right]) : 0);
    }
    changes_.take(cga);
    known_ = true;
}

bool MemoryBraille::follows(const pc::VirtualPc& pc, DotSize dots, const BrailleImage& image) const {
    const pc::Cga& cga = pc.cga();
    return known_ && pc.monitor() == pc::Adapter::colour && changes_.follows(cga) &&
           dots == DotSize{kWidth, kHeight} && image.columns * 2 == kWidth && image.rows * 4 == kHeight &&
           image.background == background_;
}

bool MemoryBraille::update(const pc::VirtualPc& pc, DotSize dots, BrailleImage& image) {
    if (!follows(pc, dots, image)) return false;
    // The pixels update_braille() would start from are no longer the ones shown.
    image.encoded_pixels.clear();
    image.cell_changed.resize(image.cells.size());
    image.row_changed.resize(static_cast<std::size_t>(image.rows));
    changes_.update(pc.cga());
    long lit = image.lit;
    for (const ChangedByte& change : changes_.changed_bytes()) {
        // A cell is four pixel rows high and a byte two cells wide: pixel row 10, byte column 3
        // marks columns 6 and 7 of cell row 2.
        std::uint8_t* const cells =
            image.cell_changed.data() + static_cast<std::size_t>(change.row / 4) * image.columns;
        const unsigned differ = change.before ^ change.after;
        // The high four bits are the left cell's two pixels, the low four the right one's.
        if (differ & 0xF0) cells[2 * change.column] = 1;
        if (differ & 0x0F) cells[2 * change.column + 1] = 1;
        // The total moves by differences, so unchanged bytes need no counting; 0x1B becoming 0x00
        // takes off 3.
        lit += lit_in_byte_[change.after] - lit_in_byte_[change.before];
        image.row_changed[static_cast<std::size_t>(change.row / 4)] = 1;
    }
    image.lit = lit;
    take_changed_cells(image);
    // Past 32000 of the 64000 pixels. The memory copy has already moved on while the listed cells
    // are not encoded, so known_ must go too, and updates are refused until remember() succeeds
    // again.
    if (lit * 2 > static_cast<long>(kWidth) * kHeight) {
        known_ = false;
        return false;
    }
    for (const CellSpan span : image.redone) {
        for (int column = span.begin; column < span.end; ++column) encode_cell(column, span.row, image);
    }
    return true;
}

// Reads the copy held by changes_, not the adapter, so changes_.update() must come first. Column
// 5, row 2 takes the low four bits of byte column 2 on pixel rows 8 to 11.
void MemoryBraille::encode_cell(int column, int row, BrailleImage& image) const {
    BrailleCell& cell = image.cells[static_cast<std::size_t>(row) * image.columns + column];
    const std::size_t byte_column = static_cast<std::size_t>(column) / 2;
    const unsigned shift = column % 2 == 0 ? 4 : 0;
    const std::uint8_t* const memory = changes_.memory().data();
    const int y = row * 4;
    const auto pair_of = [&](int dot_row) {
        return static_cast<unsigned>(memory[changes_.offset_of(y + dot_row, byte_column)] >> shift) & 0x0F;
    };
    const unsigned pairs[4] = {pair_of(0), pair_of(1), pair_of(2), pair_of(3)};
    const std::uint8_t dots = dots_of_pair_[0][pairs[0]] | dots_of_pair_[1][pairs[1]] |
                              dots_of_pair_[2][pairs[2]] | dots_of_pair_[3][pairs[3]];
    const std::uint32_t values = values_of_pair_[pairs[0]] + values_of_pair_[pairs[1]] +
                                 values_of_pair_[pairs[2]] + values_of_pair_[pairs[3]];
    cell.dots = dots;
    if (dots == 0) {
        cell.colour = 0;
        return;
    }
    // The colour of most lit pixels (values of one colour counted together),
    // the first seen of those on a tie, top row first.
    unsigned most = 0;
    for (int slot = 0; slot < 4; ++slot) most = std::max(most, values >> (8 * slot) & 0xFF);
    for (const unsigned pair : pairs) {
        for (const unsigned value : {pair >> 2, pair & 3}) {
            // The count is looked up through the shared slot, so a value matches even when its
            // colour is counted under a lower one. With a dot lit, some pixel here reaches the
            // maximum and the colour is set.
            if (value_lit_[value] && (values >> (8 * slot_of_value_[value]) & 0xFF) == most) {
                cell.colour = colour_of_value_[value];
                return;
            }
        }
    }
}

}  // namespace linetrail::host
