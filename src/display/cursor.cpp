#include "display/bios_calls.h"
#include "display/display_services.h"

namespace linetrail {
namespace {

constexpr std::uint8_t kCursorHiddenBit = 0x20;
constexpr std::uint8_t kScanLineMask = 0x1F;
constexpr std::int16_t kLastScrollingRow = 24;

}  // namespace

void DisplayServices::move_cursor(std::int16_t row, std::int16_t column) {
    cursor_row_ = row;
    cursor_column_ = column;
    bios::video_call(
        bios::kSetCursorPosition, 0, bios::make_word(static_cast<std::uint8_t>(active_page_), 0), 0,
        bios::make_word(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1)));
}

void DisplayServices::set_cursor_shape(Arg row, Arg column, Arg visible, Arg start_line, Arg stop_line) {
    if (row.given || column.given) move_cursor(row.or_else(cursor_row_), column.or_else(cursor_column_));
    cursor_visible_ = visible.or_else(cursor_visible_) != 0 ? 1 : 0;
    cursor_start_ = start_line.or_else(cursor_start_);
    cursor_stop_ = stop_line.or_else(cursor_stop_);
    const std::uint8_t start =
        static_cast<std::uint8_t>((cursor_start_ & kScanLineMask) | (cursor_visible_ ? 0 : kCursorHiddenBit));
    const std::uint8_t stop = static_cast<std::uint8_t>(cursor_stop_ & kScanLineMask);
    bios::video_call(bios::kSetCursorShape, 0, 0, bios::make_word(start, stop));
}

// A carriage return as the text screen does it: column 1 of the next row, or
// the rows above the key line scroll up by one when the cursor is on the
// last of them.
void DisplayServices::new_line() {
    if (cursor_row_ < kLastScrollingRow) {
        move_cursor(static_cast<std::int16_t>(cursor_row_ + 1), 1);
        return;
    }
    const std::uint8_t fill = bios::is_graphics_mode(bios_mode_) ? 0 : bios::kLightGreyOnBlack;
    bios::video_call(bios::kScrollUp, 1, bios::make_word(fill, 0), 0,
                     bios::make_word(kLastScrollingRow - 1, static_cast<std::uint8_t>(text_width_ - 1)));
    move_cursor(kLastScrollingRow, 1);
}

}  // namespace linetrail
