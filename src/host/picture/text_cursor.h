// The blinking text cursor, which the adapter draws over the picture and
// which render() therefore leaves out: render_monitor() draws it in.
#pragma once

#include <chrono>
#include <cstdint>

#include "pc/screen.h"

namespace linetrail::host {

// The adapters blink the cursor every 16 frames of their 60 Hz picture: 8
// frames on, 8 off.
constexpr std::chrono::nanoseconds kCursorBlinkPeriod{16'000'000'000LL / 60};

// Whether the cursor is lit `since` some start of the blinking (lit first).
constexpr bool cursor_lit_at(std::chrono::nanoseconds since) {
    return since.count() % kCursorBlinkPeriod.count() < kCursorBlinkPeriod.count() / 2;
}

// Paints the cursor's scan lines (start to stop; a start after the stop gives
// the two-part cursor, from the start down and from the top to the stop) of
// its character cell in `colour`. Nothing when the cursor is not visible or
// lies outside the screen.
void draw_text_cursor(pc::Screen& screen, const pc::CursorView& cursor, std::uint32_t colour);

}  // namespace linetrail::host
