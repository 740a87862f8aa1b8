/*
 * Works out how finely a terminal can show colour, brings 24-bit colours down to that depth and
 * writes them as parameters for a colour escape sequence. The depth chosen by colour_depth_for
 * goes to both reduce_colour and append_colour_parameters, and must be the same for both: RGB
 * values and palette indexes share one integer type, so nothing else tells them apart.
 */
#include "host/terminal_io/terminal_colours.h"

#include <array>
#include <cstdlib>

namespace linetrail::host {
namespace {

// The 16 ANSI colours in ANSI order, with the PC's values for them.
constexpr std::array<std::uint32_t, 16> kAnsiColours{
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

// The levels of each channel in the 6x6x6 colour cube (indexes 16..231).
constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

int red(std::uint32_t rgb) {
    return static_cast<int>(rgb >> 16 & 0xFF);
}
int green(std::uint32_t rgb) {
    return static_cast<int>(rgb >> 8 & 0xFF);
}
int blue(std::uint32_t rgb) {
    return static_cast<int>(rgb & 0xFF);
}

// Squared, as the results are only compared. The most it reaches is 3 * 255 * 255 = 195075, well
// inside an int.
int distance(std::uint32_t a, std::uint32_t b) {
    const int dr = red(a) - red(b);
    const int dg = green(a) - green(b);
    const int db = blue(a) - blue(b);
    return dr * dr + dg * dg + db * db;
}

// Gives an index into kCubeLevels, not a level. A tie keeps the lower one: 115 is 20 from both 95
// and 135 and gives 1.
int nearest_cube_level(int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
    }
    return best;
}

std::uint32_t rgb_of(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

TerminalColour nearest_of_256(std::uint32_t rgb) {
    // The cube's nearest colour is the nearest level in each channel; the
    // grey ramp (232..255, 8 + 10 i) may still be closer.
    const int r = nearest_cube_level(red(rgb));
    const int g = nearest_cube_level(green(rgb));
    const int b = nearest_cube_level(blue(rgb));
    const std::uint32_t cube = rgb_of(kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
    const int average = (red(rgb) + green(rgb) + blue(rgb)) / 3;
    // The 5 rounds to the nearest step of the ramp. For 0x808080 the average 128 gives 125 / 10 =
    // 12, which is level 128 exactly, so index 244 beats the cube's 135.
    int grey_index = average < 8 ? 0 : (average - 8 + 5) / 10;
    // The ramp ends at 238, while white's average of 255 would give 25.
    if (grey_index > 23) grey_index = 23;
    const int grey_level = 8 + 10 * grey_index;
    const std::uint32_t grey = rgb_of(grey_level, grey_level, grey_level);
    if (distance(grey, rgb) < distance(cube, rgb)) return static_cast<TerminalColour>(232 + grey_index);
    return static_cast<TerminalColour>(16 + 36 * r + 6 * g + b);
}

TerminalColour nearest_of_16(std::uint32_t rgb) {
    TerminalColour best = 0;
    for (TerminalColour i = 1; i < kAnsiColours.size(); ++i) {
        if (distance(kAnsiColours[i], rgb) < distance(kAnsiColours[best], rgb)) best = i;
    }
    return best;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

ColourDepth colour_depth_for(std::string_view colorterm, std::string_view term) {
    if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::direct;
    if (contains(term, "256color")) return ColourDepth::indexed256;
    return ColourDepth::ansi16;
}

TerminalColour reduce_colour(std::uint32_t rgb, ColourDepth depth) {
    // With the top byte cleared, no result can equal kDefaultColour; passing that in gives black.
    rgb &= 0xFFFFFF;
    switch (depth) {
        case ColourDepth::direct:
            return rgb;
        case ColourDepth::indexed256:
            return nearest_of_256(rgb);
        case ColourDepth::ansi16:
            return nearest_of_16(rgb);
    }
    return rgb;
}

void append_colour_parameters(std::string& out, TerminalColour colour, ColourDepth depth, bool background) {
    // Tested before the depth, since red, green and blue ignore the top byte and would make the
    // default black.
    if (colour == kDefaultColour) {
        out += background ? "49" : "39";
        return;
    }
    switch (depth) {
        case ColourDepth::direct:
            out += background ? "48;2;" : "38;2;";
            out += std::to_string(red(colour));
            out += ';';
            out += std::to_string(green(colour));
            out += ';';
            out += std::to_string(blue(colour));
            return;
        case ColourDepth::indexed256:
            out += background ? "48;5;" : "38;5;";
            out += std::to_string(colour);
            return;
        case ColourDepth::ansi16: {
            // The upper eight colours have codes of their own: 9 gives 91 as foreground, 101 as
            // background.
            const int base = colour < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
            out += std::to_string(base + static_cast<int>(colour % 8));
            return;
        }
    }
}

}  // namespace linetrail::host
