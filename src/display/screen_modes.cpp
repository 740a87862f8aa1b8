// Screen modes, text width, clearing and the function-key line.
#include "display/bios_calls.h"
#include "display/display_services.h"

namespace linetrail {
namespace {

constexpr std::int16_t kTextRows = 25;
constexpr std::int16_t kKeyLineRow = 25;
constexpr std::int16_t kKeyLabels = 10;

// The BIOS mode that a screen mode selects at the given text width and
// colour burst. In text, burst 0 means colour off; in the 320x200 mode,
// burst 0 means colour on. 0xFF: no such screen mode.
std::uint8_t bios_mode_for(std::int16_t screen_mode, std::int16_t burst, std::int16_t width) {
    switch (screen_mode) {
        case 0:
            if (width == 40) return burst == 0 ? 0 : 1;
            return burst == 0 ? 2 : 3;
        case 1:
            return burst == 0 ? 4 : 5;
        case 2:
            return 6;
        default:
            return 0xFF;
    }
}

}  // namespace

void DisplayServices::bios_set_mode(std::uint8_t mode) {
    bios::video_call(bios::kSetMode, mode);
    // A mode set homes the cursor and shows page 0.
    bios_mode_ = mode;
    text_width_ = bios::columns_of_mode(mode);
    cursor_row_ = 1;
    cursor_column_ = 1;
    shown_page_ = 0;
}

void DisplayServices::blank_rows(std::int16_t first_row, std::int16_t last_row) {
    const std::uint8_t fill = bios::is_graphics_mode(bios_mode_) ? 0 : bios::kLightGreyOnBlack;
    bios::video_call(
        bios::kScrollUp, 0, bios::make_word(fill, 0),
        bios::make_word(static_cast<std::uint8_t>(first_row - 1), 0),
        bios::make_word(static_cast<std::uint8_t>(last_row - 1), static_cast<std::uint8_t>(text_width_ - 1)));
}

void DisplayServices::clear_screen() {
    // With the key line on, its row is not part of the screen that clears.
    blank_rows(1, key_line_ ? kTextRows - 1 : kTextRows);
    move_cursor(1, 1);
}

void DisplayServices::set_key_line(std::int16_t flag) {
    const std::int16_t on = flag != 0 ? 1 : 0;
    if (on == key_line_) return;
    key_line_ = on;
    const std::int16_t row = cursor_row_;
    const std::int16_t column = cursor_column_;
    blank_rows(kKeyLineRow, kKeyLineRow);
    if (on && !bios::is_graphics_mode(bios_mode_)) {
        // No function-key texts are defined, so the line shows the key
        // numbers only.
        const std::int16_t spacing = static_cast<std::int16_t>(text_width_ / kKeyLabels);
        for (std::int16_t key = 1; key <= kKeyLabels; ++key) {
            move_cursor(kKeyLineRow, static_cast<std::int16_t>((key - 1) * spacing + 1));
            const char digit = static_cast<char>('0' + key % 10);
            bios::video_call(
                bios::kWriteCharacter, static_cast<std::uint8_t>(digit),
                bios::make_word(static_cast<std::uint8_t>(active_page_), bios::kLightGreyOnBlack), 1);
        }
    }
    move_cursor(row, column);
}

void DisplayServices::set_text_width(std::int16_t width) {
    if (width == text_width_ || bios_mode_ == 7) return;
    // 0 <-> 2, 1 <-> 3, 4 <-> 6: the same picture at the other width.
    bios_set_mode(static_cast<std::uint8_t>(bios_mode_ ^ 2));
}

void DisplayServices::set_screen_mode(Arg mode, Arg burst, Arg active_page, Arg visual_page) {
    const std::int16_t m = mode.or_else(screen_mode_);
    const std::int16_t b = burst.or_else(burst_);
    const std::int16_t a = active_page.or_else(active_page_);
    const std::int16_t v = visual_page.given ? visual_page.value : a;
    if (bios_mode_ == 7 && m != 0) {
        // The monochrome adapter has no graphics: the mode is set again and
        // nothing else changes, the remembered arguments included.
        bios_set_mode(7);
        return;
    }
    const std::uint8_t target = bios_mode_for(m, b, text_width_);
    if (target == 0xFF) return;
    if (target != bios_mode_) bios_set_mode(target);
    screen_mode_ = m;
    burst_ = b;
    active_page_ = a;
    visual_page_ = v;
    if (v != shown_page_) {
        bios::video_call(bios::kSelectPage, static_cast<std::uint8_t>(v));
        shown_page_ = v;
    }
}

}  // namespace linetrail
