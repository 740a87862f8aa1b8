/*
 * Keeps a 160 by 50 grid of braille cells in step with CGA video memory. remember() copies the
 * memory and works out, from the adapter's own rendering, tables from pixel values to dots,
 * colours and counts of lit pixels. update() compares the live memory with the copy, brings the
 * copy and the lit count up to date, and has encode_cell() rebuild the marked cells from it. It
 * needs a remember() that got to its end, and once it has given up over too many lit pixels it
 * keeps refusing until remember() succeeds again.
 */
#include "host/frontends/terminal/memory_braille.h"

#include <algorithm>

#include "host/picture/eight_at_a_time.h"
#include "pc/screen_render.h"

namespace linetrail::host {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr std::size_t kRowBytes = 80;
constexpr std::size_t kBankMask = pc::Cga::kOddBank - 1;
// Bytes compared at a time: a step changes a few of a row's 80.
constexpr std::size_t kWord = 8;

bool four_colour_mode(const pc::VirtualPc& pc) {
    const std::uint8_t control = pc.cga().mode_control();
    return pc.monitor() == pc::Adapter::colour && (control & pc::Cga::kGraphics) != 0 &&
           (control & pc::Cga::kVideoOn) != 0 && (control & pc::Cga::kHighResolution) == 0;
}

}  // namespace

void MemoryBraille::remember(const pc::VirtualPc& pc, DotSize dots, const BrailleImage& image) {
    // Set again only at the very end, so an early return leaves update() refusing instead of
    // working from old tables.
    known_ = false;
    if (!four_colour_mode(pc) || dots != DotSize{kWidth, kHeight} || image.encoded_width != kWidth ||
        image.encoded_height != kHeight || image.encoded_dots != dots)
        return;
    const pc::Cga& cga = pc.cga();
    // The adapter's own picture of the values 0, 1, 2, 3 in a byte says
    // which colour each shows.
    pc::Cga probe = cga;
    // The probe is a copy, so the real adapter is not disturbed. From address 0 its first byte
    // lands at the top left, and 0x1B is 00 01 10 11 in binary, so pixels 0 to 3 show the values
    // in order.
    probe.set_start_address(0);
    probe.memory()[0] = 0x1B;
    pc::Screen values;
    pc::render_cga(probe, values);
    if (values.width != kWidth || values.pixels.size() < 4) return;
    background_ = image.background;
    for (std::size_t value = 0; value < 4; ++value) {
        colour_of_value_[value] = values.pixels[value];
        value_lit_[value] = colour_of_value_[value] != background_ ? 1 : 0;
        slot_of_value_[value] = static_cast<std::uint8_t>(value);
        for (std::size_t same = 0; same < value; ++same) {
            if (colour_of_value_[same] == colour_of_value_[value]) {
                slot_of_value_[value] = static_cast<std::uint8_t>(same);
                break;
            }
        }
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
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
        // A sum, not an OR, so two pixels of one colour count as 2. Pair 0110 holds values 1 and
        // 2: with both lit and different in colour it gives 0x00010100. A cell has 8 pixels, so no
        // count spills into the next byte.
        values_of_pair_[pair] = (value_lit_[left] ? 1u << (8 * slot_of_value_[left]) : 0) +
                                (value_lit_[right] ? 1u << (8 * slot_of_value_[right]) : 0);
    }
    memory_ = cga.memory();
    mode_control_ = cga.mode_control();
    colour_select_ = cga.colour_select();
    start_address_ = cga.start_address();
    // The start address counts two-byte words. Rows 2k and 2k + 1 get the same offset, each in its
    // own bank: from start 0, rows 4 and 5 both begin at 160. The mask wraps a scrolled screen
    // within its bank.
    for (std::size_t y = 0; y < row_line_.size(); ++y) {
        row_line_[y] = static_cast<std::uint16_t>(
            (static_cast<std::size_t>(start_address_) * 2 + (y >> 1) * kRowBytes) & kBankMask);
    }
    known_ = true;
}

bool MemoryBraille::follows(const pc::VirtualPc& pc, DotSize dots, const BrailleImage& image) const {
    const pc::Cga& cga = pc.cga();
    // The mode byte equals one that passed four_colour_mode(), so its bits need no second test;
    // the monitor is not in that byte and is asked again.
    return known_ && pc.monitor() == pc::Adapter::colour && cga.mode_control() == mode_control_ &&
           cga.colour_select() == colour_select_ && cga.start_address() == start_address_ &&
           dots == DotSize{kWidth, kHeight} && image.columns * 2 == kWidth && image.rows * 4 == kHeight &&
           image.background == background_;
}

bool MemoryBraille::update(const pc::VirtualPc& pc, DotSize dots, BrailleImage& image) {
    if (!follows(pc, dots, image)) return false;
    // The pixels update_braille() would start from are no longer the ones shown.
    image.encoded_pixels.clear();
    image.cell_changed.resize(image.cells.size());
    image.row_changed.resize(static_cast<std::size_t>(image.rows));
    const std::uint8_t* const now = pc.cga().memory().data();
    long lit = image.lit;
    // A bank after the other, so each copy is read straight through: the
    // memory has mostly left the caches since the last frame.
    for (int i = 0; i < kHeight; ++i) {
        const int y = i < kHeight / 2 ? 2 * i : 2 * (i - kHeight / 2) + 1;
        const std::size_t bank = (y & 1) ? pc::Cga::kOddBank : 0;
        const std::size_t line = row_line_[static_cast<std::size_t>(y)];
        std::uint8_t* const cells =
            image.cell_changed.data() + static_cast<std::size_t>(y / 4) * image.columns;
        bool row_changed = false;
        const auto take = [&](std::size_t column, std::size_t at) {
            const std::uint8_t before = memory_[at];
            const std::uint8_t after = now[at];
            if (before == after) return;
            const unsigned differ = before ^ after;
            // The high four bits are the left cell's two pixels, the low four the right one's.
            if (differ & 0xF0) cells[2 * column] = 1;
            if (differ & 0x0F) cells[2 * column + 1] = 1;
            lit += lit_in_byte_[after] - lit_in_byte_[before];
            // encode_cell() reads this copy, so the cells can be made only after the loop has
            // brought it up to date.
            memory_[at] = after;
            row_changed = true;
        };
        // A row that runs past the end of its bank goes on at the bank's start, so it cannot be
        // read straight through eight bytes at a time; the other branch masks each address.
        if (line + kRowBytes <= pc::Cga::kOddBank) {
            const std::uint8_t* const a = now + bank + line;
            const std::uint8_t* const b = memory_.data() + bank + line;
            for (std::size_t column = 0; column < kRowBytes; column += kWord) {
                // Only the bytes that differ, first to last.
                for (std::uint64_t differ = load_eight(a + column) ^ load_eight(b + column); differ != 0;) {
                    const int byte = first_marked_byte(differ);
                    const auto at = column + static_cast<std::size_t>(byte);
                    take(at, bank + line + at);
                    // differ holds the comparison made before take() changed the copy, so clearing
                    // the byte here is what ends the loop, after one pass per changed byte.
                    differ = without_byte(differ, byte);
                }
            }
        } else {
            for (std::size_t column = 0; column < kRowBytes; ++column)
                take(column, bank + ((line + column) & kBankMask));
        }
        if (row_changed) image.row_changed[static_cast<std::size_t>(y / 4)] = 1;
    }
    image.lit = lit;
    take_changed_cells(image);
    // Half of 64000 pixels is 32000; exactly that many still goes on. The copy is ahead of the
    // cells by now, so known_ has to drop: a later update() would find no difference and leave
    // them old.
    if (lit * 2 > static_cast<long>(kWidth) * kHeight) {
        known_ = false;
        return false;
    }
    for (const CellSpan span : image.redone) {
        for (int column = span.begin; column < span.end; ++column) encode_cell(column, span.row, image);
    }
    return true;
}

void MemoryBraille::encode_cell(int column, int row, BrailleImage& image) const {
    BrailleCell& cell = image.cells[static_cast<std::size_t>(row) * image.columns + column];
    // A byte holds two cells: columns 4 and 5 both lie in byte 2, the even one in its high four
    // bits.
    const std::size_t byte_column = static_cast<std::size_t>(column) / 2;
    const unsigned shift = column % 2 == 0 ? 4 : 0;
    // Rows 4r and 4r + 2 are in the even bank, 4r + 1 and 4r + 3 in the odd one.
    const std::uint8_t* const even = memory_.data();
    const std::uint8_t* const odd = memory_.data() + pc::Cga::kOddBank;
    const auto y = static_cast<std::size_t>(row) * 4;
    const unsigned pairs[4] = {
        static_cast<unsigned>(even[(row_line_[y] + byte_column) & kBankMask] >> shift) & 0x0F,
        static_cast<unsigned>(odd[(row_line_[y + 1] + byte_column) & kBankMask] >> shift) & 0x0F,
        static_cast<unsigned>(even[(row_line_[y + 2] + byte_column) & kBankMask] >> shift) & 0x0F,
        static_cast<unsigned>(odd[(row_line_[y + 3] + byte_column) & kBankMask] >> shift) & 0x0F,
    };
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
    // Some pixel is lit here, so most is at least 1 and the search ends at a return. With four
    // pixels each of two colours, the colour of the top left pixel wins.
    for (const unsigned pair : pairs) {
        for (const unsigned value : {pair >> 2, pair & 3}) {
            if (value_lit_[value] && (values >> (8 * slot_of_value_[value]) & 0xFF) == most) {
                cell.colour = colour_of_value_[value];
                return;
            }
        }
    }
}

}  // namespace linetrail::host
