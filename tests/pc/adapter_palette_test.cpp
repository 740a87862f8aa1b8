// The graphics palettes as the adapter's manuals give them: background from
// the colour-select register's low four bits, then green, red, brown or
// cyan, magenta, light grey (bright with the intensity bit), cyan, red,
// light grey with the colour burst off; at 640 wide black and the
// register's colour.
#include "pc/adapter_palette.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "test_name.h"

namespace linetrail::pc {
namespace {

struct PaletteCase {
    const char* what;
    std::uint8_t mode_control;
    std::uint8_t colour_select;
    int count;
    std::array<std::uint32_t, 4> colours;  // the first `count` checked
};

class GraphicsPalettes : public testing::TestWithParam<PaletteCase> {};

TEST_P(GraphicsPalettes, AreTheColoursTheRegistersChoose) {
    const PaletteCase& c = GetParam();
    Cga cga;
    cga.set_mode_control(c.mode_control);
    cga.set_colour_select(c.colour_select);
    // Whatever memory holds, the registers alone choose.
    cga.memory().fill(0xE4);
    const GraphicsPalette palette = graphics_palette(cga);
    ASSERT_EQ(palette.count, c.count);
    for (int value = 0; value < c.count; ++value)
        EXPECT_EQ(palette.colours[value], c.colours[value]) << "value " << value;
}

constexpr std::uint8_t kFour = Cga::kGraphics | Cga::kVideoOn;

INSTANTIATE_TEST_SUITE_P(
    Registers, GraphicsPalettes,
    testing::Values(
        PaletteCase{"palette 0 on black", kFour, 0x00, 4, {0x000000, 0x00AA00, 0xAA0000, 0xAA5500}},
        PaletteCase{"palette 0 bright on blue", kFour, 0x11, 4, {0x0000AA, 0x55FF55, 0xFF5555, 0xFFFF55}},
        PaletteCase{"palette 1 on black", kFour, 0x20, 4, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
        PaletteCase{"palette 1 bright on white", kFour, 0x3F, 4, {0xFFFFFF, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
        PaletteCase{"colour burst off whatever the palette",
                    kFour | Cga::kColourBurstOff,
                    0x20,
                    4,
                    {0x000000, 0x00AAAA, 0xAA0000, 0xAAAAAA}},
        PaletteCase{"640 wide in the register's colour",
                    kFour | Cga::kHighResolution,
                    0x0E,
                    2,
                    {0x000000, 0xFFFF55, 0, 0}}),
    [](const testing::TestParamInfo<PaletteCase>& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::pc
