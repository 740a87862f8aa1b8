/*
 * Turns two register values into a palette: high resolution returns early with two colours, while
 * otherwise a freely chosen background joins one of three fixed sets, normal or bright.
 */
#include "pc/adapter_palette.h"

#include "pc/display_colours.h"

namespace linetrail::pc {

GraphicsPalette graphics_palette(const Cga& cga) {
    GraphicsPalette palette;
    const std::uint8_t select = cga.colour_select();
    if (cga.mode_control() & Cga::kHighResolution) {
        // Black, and the colour-select register's colour for the lit pixels.
        palette.count = 2;
        palette.colours[0] = kCgaColours[0];
        palette.colours[1] = kCgaColours[select & Cga::kBackgroundMask];
        // Repeated so that values 2 and 3 also give one of the mode's two colours.
        palette.colours[2] = palette.colours[0];
        palette.colours[3] = palette.colours[1];
        return palette;
    }
    palette.colours[0] = kCgaColours[select & Cga::kBackgroundMask];
    int first;
    int second;
    int third;
    // Tested first, so this set wins even when kPaletteOne is set.
    if (cga.mode_control() & Cga::kColourBurstOff) {
        first = 3, second = 4, third = 7;  // cyan, red, light grey
    } else if (select & Cga::kPaletteOne) {
        first = 3, second = 5, third = 7;  // cyan, magenta, light grey
    } else {
        first = 2, second = 4, third = 6;  // green, red, brown
    }
    // Bright colours lie 8 places after their normal ones: select 31h with the burst on gives
    // background 1 and colours 11, 13 and 15.
    const int bright = select & Cga::kIntensity ? 8 : 0;
    palette.colours[1] = kCgaColours[first + bright];
    palette.colours[2] = kCgaColours[second + bright];
    palette.colours[3] = kCgaColours[third + bright];
    return palette;
}

}  // namespace linetrail::pc
