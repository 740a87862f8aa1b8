// The display, keyboard and clock services: everything the program does to
// its machine goes through here, and from here through platform.h.
#pragma once

#include <cstdint>

#include "display/key_text.h"
#include "platform/platform.h"

namespace linetrail {

// An argument that a call may leave out; a left-out argument takes the value
// the service remembers.
struct Arg {
    constexpr Arg() = default;
    constexpr Arg(std::int16_t v) : given(true), value(v) {}  // NOLINT: implicit on purpose
    constexpr std::int16_t or_else(std::int16_t remembered) const { return given ? value : remembered; }
    bool given = false;
    std::int16_t value = 0;
};

// Eight characters "HH:MM:SS" and a terminating zero.
struct ClockText {
    char chars[9];
};

class DisplayServices {
  public:
    // Service start-up: before anything else the program does.
    void start_up();

    void set_key_line(std::int16_t flag);
    void clear_screen();
    void set_text_width(std::int16_t width);
    void set_screen_mode(Arg mode = {}, Arg burst = {}, Arg active_page = {}, Arg visual_page = {});
    void set_colours(Arg background = {}, Arg palette = {});
    void set_cursor_shape(Arg row, Arg column, Arg visible, Arg start_line, Arg stop_line);
    void draw_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour);
    KeyText poll_key();
    ClockText clock_text();
    std::int16_t read_equipment_byte();
    void write_equipment_byte(std::int16_t value);
    [[noreturn]] void end_program();

    // The colours the services remember, for tests to look at.
    std::int16_t remembered_background() const { return background_; }
    std::int16_t remembered_palette() const { return palette_; }

  private:
    void bios_set_mode(std::uint8_t mode);
    void move_cursor(std::int16_t row, std::int16_t column);
    void blank_rows(std::int16_t first_row, std::int16_t last_row);
    void new_line();

    std::uint8_t bios_mode_ = 0;
    std::int16_t text_width_ = 80;
    std::uint8_t start_mode_ = 0;
    std::uint16_t start_equipment_word_ = 0;
    platform::FarPointer saved_break_vector_{};
    // What set_screen_mode remembers from its previous call.
    std::int16_t screen_mode_ = 0;
    std::int16_t burst_ = 0;
    std::int16_t active_page_ = 0;
    std::int16_t visual_page_ = 0;
    std::int16_t shown_page_ = 0;  // the page the BIOS displays
    std::int16_t key_line_ = 0;
    // Cursor, counted from 1 as the program sees it.
    std::int16_t cursor_row_ = 1;
    std::int16_t cursor_column_ = 1;
    std::int16_t cursor_visible_ = 0;
    std::int16_t cursor_start_ = 6;
    std::int16_t cursor_stop_ = 7;
    std::int16_t drawing_colour_ = 3;
    std::int16_t background_ = 0;
    std::int16_t palette_ = 0;
};

}  // namespace linetrail
