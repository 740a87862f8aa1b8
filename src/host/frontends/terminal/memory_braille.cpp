#include "host/frontends/terminal/memory_braille.h"

#include <cstring>

#include "host/frontends/terminal/colour_tally.h"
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

std::size_t MemoryBraille::row_start(int y) const {
    return (static_cast<std::size_t>(start_address_) * 2 + static_cast<std::size_t>(y >> 1) * kRowBytes) &
           kBankMask;
}

void MemoryBraille::remember(const pc::VirtualPc& pc, DotSize dots, const BrailleImage& image) {
    known_ = false;
    if (!four_colour_mode(pc) || dots != DotSize{kWidth, kHeight} || image.encoded_width != kWidth ||
        image.encoded_height != kHeight || image.encoded_dots != dots)
        return;
    const pc::Cga& cga = pc.cga();
    // The adapter's own picture of the values 0, 1, 2, 3 in a byte says
    // which colour each shows.
    pc::Cga probe = cga;
    probe.set_start_address(0);
    probe.memory()[0] = 0x1B;
    pc::Screen values;
    pc::render_cga(probe, values);
    if (values.width != kWidth || values.pixels.size() < 4) return;
    background_ = image.background;
    for (std::size_t value = 0; value < 4; ++value) {
        colour_of_value_[value] = values.pixels[value];
        value_lit_[value] = colour_of_value_[value] != background_ ? 1 : 0;
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        lit_in_byte_[byte] = static_cast<std::uint8_t>(value_lit_[byte >> 6] + value_lit_[(byte >> 4) & 3] +
                                                       value_lit_[(byte >> 2) & 3] + value_lit_[byte & 3]);
    }
    memory_ = cga.memory();
    mode_control_ = cga.mode_control();
    colour_select_ = cga.colour_select();
    start_address_ = cga.start_address();
    known_ = true;
}

bool MemoryBraille::follows(const pc::VirtualPc& pc, DotSize dots, const BrailleImage& image) const {
    const pc::Cga& cga = pc.cga();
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
    for (int y = 0; y < kHeight; ++y) {
        const std::size_t bank = (y & 1) ? pc::Cga::kOddBank : 0;
        const std::size_t line = row_start(y);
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
            memory_[at] = after;
            row_changed = true;
        };
        if (line + kRowBytes <= pc::Cga::kOddBank) {
            const std::uint8_t* const a = now + bank + line;
            const std::uint8_t* const b = memory_.data() + bank + line;
            for (std::size_t column = 0; column < kRowBytes; column += kWord) {
                if (std::memcmp(a + column, b + column, kWord) == 0) continue;
                for (std::size_t i = column; i < column + kWord; ++i) take(i, bank + line + i);
            }
        } else {
            for (std::size_t column = 0; column < kRowBytes; ++column)
                take(column, bank + ((line + column) & kBankMask));
        }
        if (row_changed) image.row_changed[static_cast<std::size_t>(y / 4)] = 1;
    }
    image.lit = lit;
    image.redone.clear();
    for (int row = 0; row < image.rows; ++row) {
        if (image.row_changed[static_cast<std::size_t>(row)] == 0) continue;
        image.row_changed[static_cast<std::size_t>(row)] = 0;
        std::uint8_t* const cells = image.cell_changed.data() + static_cast<std::size_t>(row) * image.columns;
        for (int column = 0; column < image.columns; ++column) {
            if (cells[column] == 0) continue;
            cells[column] = 0;
            add_cell(image.redone, column, row);
        }
    }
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
    cell = BrailleCell{};
    ColourTally tally;
    const std::size_t byte_column = static_cast<std::size_t>(column) / 2;
    const int shift = column % 2 == 0 ? 4 : 0;
    for (int dot_row = 0; dot_row < 4; ++dot_row) {
        const int y = row * 4 + dot_row;
        const std::size_t bank = (y & 1) ? pc::Cga::kOddBank : 0;
        const unsigned pair = memory_[bank + ((row_start(y) + byte_column) & kBankMask)] >> shift;
        const unsigned left = (pair >> 2) & 3;
        const unsigned right = pair & 3;
        if (value_lit_[left]) {
            cell.dots |= braille_dot_bit(0, dot_row);
            tally.add(colour_of_value_[left]);
        }
        if (value_lit_[right]) {
            cell.dots |= braille_dot_bit(1, dot_row);
            tally.add(colour_of_value_[right]);
        }
    }
    cell.colour = cell.dots == 0 ? 0 : tally.most_common();
}

}  // namespace linetrail::host
