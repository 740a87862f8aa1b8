// Colours as a terminal is told them: 24-bit where it says it can, else the
// nearest of its 256 or of its 16 colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace linetrail::host {

enum class ColourDepth { direct, indexed256, ansi16 };

// COLORTERM "truecolor" or "24bit" gives direct colour; a TERM naming 256
// colours gives those; anything else the 16 ANSI colours.
ColourDepth colour_depth_for(std::string_view colorterm, std::string_view term);

// 0xRRGGBB at direct depth, else a palette index; kDefaultColour is the
// terminal's own default colour (what it shows after a reset).
using TerminalColour = std::uint32_t;
constexpr TerminalColour kDefaultColour = 0xFF000000;

// The terminal colour closest to `rgb` (0xRRGGBB) at `depth`. The 16 ANSI
// colours are taken to have the values of the PC's 16 colours, so the PC's
// green, red and brown become ANSI 2, 1 and 3.
TerminalColour reduce_colour(std::uint32_t rgb, ColourDepth depth);

// Appends the select-graphic-rendition parameters for `colour`, such as
// "38;2;0;170;0", "48;5;34", "31" or "49".
void append_colour_parameters(std::string& out, TerminalColour colour, ColourDepth depth, bool background);

}  // namespace linetrail::host
