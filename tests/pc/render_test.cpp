/*
 * Checks the pixels produced from video memory and adapter registers, for colour and monochrome
 * text, four-colour and two-colour graphics and a blanked screen. Some tests drive a VirtualPc
 * through INT 10h and video_write and then call render; others fill a bare Cga or Mda and pass it
 * to render_cga or render_mda, which allows register values no mode set would leave. The last ones
 * compare a partial redraw by render_cga_area with full pictures.
 */
#include <gtest/gtest.h>

#include "machine_fixture.h"
#include "pc/screen_render.h"

namespace linetrail::pc {
namespace {

using testing::frozen_config;
using testing::video;

// The sixteen colours of the colour adapter's monitor.
constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kGreen = 0x00AA00, kCyan = 0x00AAAA,
                        kRed = 0xAA0000, kMagenta = 0xAA00AA, kBrown = 0xAA5500, kLightGrey = 0xAAAAAA,
                        kDarkGrey = 0x555555, kLightBlue = 0x5555FF, kLightGreen = 0x55FF55,
                        kLightCyan = 0x55FFFF, kLightRed = 0xFF5555, kLightMagenta = 0xFF55FF,
                        kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

// Sets the colour-select register the way a program does, through INT 10h 0Bh.
void select_colours(VirtualPc& pc, std::uint8_t colour_select) {
    // BH = 0 sets the low five bits: the background colour and the intensity bit.
    video(pc, 0x0B00, colour_select & 0x1F);
    // BH = 1 sets the palette, bit 5 of the register. A value of 30h is therefore sent as BX =
    // 0010h and then BX = 0101h.
    video(pc, 0x0B00, static_cast<std::uint16_t>(0x0100 | (colour_select >> 5)));
}

struct PaletteCase {
    const char* name;
    std::uint8_t mode;
    // Bits 0 to 3 are the background, bit 4 selects bright colours and bit 5 the palette. 28h is
    // background 8, dark grey, with palette 1.
    std::uint8_t colour_select;
    std::uint32_t colours[4];  // for pixel values 0..3
};

class FourColourTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(FourColourTest, PixelValuesShowThePaletteColours) {
    const PaletteCase& c = GetParam();
    VirtualPc pc(frozen_config(c.mode));
    select_colours(pc, c.colour_select);
    // Scan line 0: pixels 0,1,2,3 at x = 0..3. Scan line 1 (the odd bank)
    // at x = 316..319: 3,2,1,0.
    pc.video_write(0x0000, 0x1B);
    // Each byte holds four pixels, leftmost in the top two bits: 1Bh is 00 01 10 11 and E4h is 11
    // 10 01 00. Odd scan lines start at 2000h, and 79 is the last of a line's 80 bytes.
    pc.video_write(0x2000 + 79, 0xE4);
    Screen screen;
    pc.render(screen);
    // The size is asserted because the coordinates below are valid only for it.
    ASSERT_EQ(screen.width, 320);
    ASSERT_EQ(screen.height, 200);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(screen.at(v, 0), c.colours[v]) << c.name << " value " << v;
        // The second byte is the mirror image of the first, so the pixel v places from the right
        // edge has value v.
        EXPECT_EQ(screen.at(319 - v, 1), c.colours[v]) << c.name << " value " << v;
    }
    // Neighbouring bytes were not written, so they show value 0, the background. Row 2 is the
    // second line of the even bank.
    EXPECT_EQ(screen.at(4, 0), c.colours[0]);
    EXPECT_EQ(screen.at(0, 2), c.colours[0]);
}

// Mode 5 has one set of colours, cyan, red and grey, whichever palette bit is set; intensity and
// background still apply to it.
INSTANTIATE_TEST_SUITE_P(
    Palettes, FourColourTest,
    ::testing::Values(PaletteCase{"palette0", 4, 0x00, {kBlack, kGreen, kRed, kBrown}},
                      PaletteCase{"palette0_bright", 4, 0x10, {kBlack, kLightGreen, kLightRed, kYellow}},
                      PaletteCase{"palette1", 4, 0x20, {kBlack, kCyan, kMagenta, kLightGrey}},
                      PaletteCase{"palette1_bright", 4, 0x30, {kBlack, kLightCyan, kLightMagenta, kWhite}},
                      PaletteCase{"blue_background", 4, 0x01, {kBlue, kGreen, kRed, kBrown}},
                      PaletteCase{"dark_grey_background", 4, 0x28, {kDarkGrey, kCyan, kMagenta, kLightGrey}},
                      PaletteCase{
                          "white_background_bright", 4, 0x1F, {kWhite, kLightGreen, kLightRed, kYellow}},
                      PaletteCase{"mode5_palette0", 5, 0x00, {kBlack, kCyan, kRed, kLightGrey}},
                      PaletteCase{"mode5_palette1", 5, 0x20, {kBlack, kCyan, kRed, kLightGrey}},
                      PaletteCase{"mode5_bright", 5, 0x30, {kBlack, kLightCyan, kLightRed, kWhite}},
                      PaletteCase{"mode5_background", 5, 0x0E, {kYellow, kCyan, kRed, kLightGrey}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TwoColour, Mode6ShowsSetPixelsInTheSelectedColourOnBlack) {
    struct Case {
        std::uint8_t colour;
        std::uint32_t shown;
    };
    for (const Case c :
         {Case{0x0F, kWhite}, Case{0x02, kGreen}, Case{0x09, kLightBlue}, Case{0x00, kBlack}}) {
        VirtualPc pc(frozen_config(6));
        // In mode 6 the same call chooses the colour of set pixels, while the background stays
        // black. Colour 0 therefore makes set pixels invisible.
        video(pc, 0x0B00, c.colour);
        pc.video_write(0x0000, 0x81);       // x = 0 and 7 on scan line 0
        // Byte 79 covers x = 632 to 639, and its lowest bit is the rightmost pixel.
        pc.video_write(0x2000 + 79, 0x01);  // x = 639 on scan line 1
        Screen screen;
        pc.render(screen);
        ASSERT_EQ(screen.width, 640);
        ASSERT_EQ(screen.height, 200);
        EXPECT_EQ(screen.at(0, 0), c.shown);
        EXPECT_EQ(screen.at(7, 0), c.shown);
        EXPECT_EQ(screen.at(639, 1), c.shown);
        // The pixels beside the set ones stay black, which catches a shift by one.
        EXPECT_EQ(screen.at(1, 0), kBlack);
        EXPECT_EQ(screen.at(638, 1), kBlack);
    }
}

TEST(VideoOff, ModeControlBit3ClearShowsBlackAtTheModesSize) {
    struct Case {
        std::uint8_t mode_control;
        int width;
    };
    // These are the mode-control values of modes 4, 6, 3 and 1 with bit 3 (08h) cleared: 2Ah
    // becomes 22h, 1Eh becomes 16h, and so on. The remaining bits still decide the width.
    for (const Case c : {Case{0x22, 320}, Case{0x16, 640}, Case{0x21, 640}, Case{0x20, 320}}) {
        Cga cga;
        cga.set_mode_control(c.mode_control);
        cga.set_colour_select(0x0F);
        // Memory and colour select are both non-zero, so a black picture can only come from the
        // video-off bit.
        cga.fill_words(0x1E41);
        Screen screen;
        render_cga(cga, screen);
        ASSERT_EQ(screen.width, c.width);
        ASSERT_EQ(screen.height, 200);
        // ASSERT stops at the first wrong pixel instead of reporting thousands.
        for (const std::uint32_t pixel : screen.pixels) ASSERT_EQ(pixel, kBlack);
    }
}

TEST(ColourText, CellsShowBackgroundAndAnInsetForegroundBlock) {
    struct Case {
        std::uint8_t mode;
        int width;
    };
    // Cells are 8 pixels wide: 40 columns give 320 and 80 give 640.
    for (const Case c : {Case{1, 320}, Case{3, 640}}) {
        VirtualPc pc(frozen_config(c.mode));
        pc.video_write(0, 'A');
        pc.video_write(1, 0x1E);  // yellow on blue
        // These three characters are drawn as blanks, with background alone even though the
        // attribute has a yellow foreground.
        for (const std::uint8_t blank : {0x20, 0x00, 0xFF}) {
            pc.video_write(2, blank);
            pc.video_write(3, 0x1E);
            Screen screen;
            pc.render(screen);
            ASSERT_EQ(screen.width, c.width);
            ASSERT_EQ(screen.height, 200);
            EXPECT_EQ(screen.at(0, 0), kBlue);
            // No letter shape is drawn. The character is a solid block inside its 8 by 8 cell,
            // sampled at (1, 1) and (6, 6), while row 7 and column 7 keep the background.
            EXPECT_EQ(screen.at(1, 1), kYellow);
            EXPECT_EQ(screen.at(6, 6), kYellow);
            EXPECT_EQ(screen.at(7, 3), kBlue);
            EXPECT_EQ(screen.at(3, 7), kBlue);
            for (int y = 0; y < 8; ++y) {
                // The second cell covers x = 8 to 15; every pixel of it must be background.
                for (int x = 8; x < 16; ++x) ASSERT_EQ(screen.at(x, y), kBlue) << "blank " << int{blank};
            }
            EXPECT_EQ(screen.at(16, 0), kBlack);  // the cleared cells: 07h, grey on black
            EXPECT_EQ(screen.at(c.width - 1, 199), kBlack);
        }
    }
}

TEST(ColourText, AttributeBit7BlinksOrBrightensTheBackground) {
    struct Case {
        std::uint8_t mode_control;
        std::uint32_t background;
    };
    // The two values differ in bit 5 (20h). When it is set, attribute bit 7 means blinking and the
    // background stays blue; when clear, bit 7 makes the background light blue.
    for (const Case c : {Case{0x29, kBlue}, Case{0x09, kLightBlue}}) {
        Cga cga;
        cga.set_mode_control(c.mode_control);
        // 9Ch splits into bit 7, background 1 (blue) and foreground 0Ch (light red).
        cga.fill_words(0x9C41);  // 'A', light red on blue with bit 7
        Screen screen;
        render_cga(cga, screen);
        EXPECT_EQ(screen.at(0, 0), c.background);
        EXPECT_EQ(screen.at(3, 3), kLightRed);
    }
}

TEST(ColourText, TheDisplayedPageFollowsThePageSelect) {
    VirtualPc pc(frozen_config(3));
    // Page 1 starts at 1000h, one 80-column page size into the adapter's memory.
    pc.video_write(0x1000, 'A');
    pc.video_write(0x1001, 0x2F);  // white on green, page 1
    Screen screen;
    pc.render(screen);
    // Page 0 is still shown, and its cleared cells are black here.
    EXPECT_EQ(screen.at(3, 3), kBlack);
    // Function 05h in AH selects the page in AL.
    video(pc, 0x0501);
    pc.render(screen);
    EXPECT_EQ(screen.at(0, 0), kGreen);
    EXPECT_EQ(screen.at(3, 3), kWhite);
}

TEST(MonochromeText, AttributesOnTheGreenScreen) {
    constexpr std::uint32_t kOff = 0x000000, kNormal = 0x00AA00, kBright = 0x55FF55;
    struct Case {
        std::uint8_t character;
        std::uint8_t attribute;
        std::uint32_t corner;     // (0, 0): background
        std::uint32_t inside;     // (4, 6): the block
        std::uint32_t underline;  // (0, 12)
    };
    // 07h is normal, bit 3 brightens it, 70h is reversed, and 01h and 09h underline at scan row 12
    // of the cell, even under a blank. 00h, 08h, 80h and 88h show nothing at all.
    for (const Case c : {
             Case{'A', 0x07, kOff, kNormal, kOff},
             Case{'A', 0x0F, kOff, kBright, kOff},
             Case{' ', 0x07, kOff, kOff, kOff},
             Case{'A', 0x70, kNormal, kOff, kNormal},
             Case{' ', 0x70, kNormal, kNormal, kNormal},
             Case{'A', 0x01, kOff, kNormal, kNormal},
             Case{' ', 0x09, kOff, kOff, kBright},
             Case{'A', 0x00, kOff, kOff, kOff},
             Case{'A', 0x08, kOff, kOff, kOff},
             Case{'A', 0x80, kOff, kOff, kOff},
             Case{'A', 0x88, kOff, kOff, kOff},
         }) {
        VirtualPc pc(frozen_config(7));
        // Function 02h puts the cursor at row 0, column 0 of page 0, where the next call writes.
        video(pc, 0x0200, 0, 0, 0);
        // Function 09h writes the character in AL with the attribute in BL, CX times, here once.
        video(pc, static_cast<std::uint16_t>(0x0900 | c.character), c.attribute, 1);
        Screen screen;
        pc.render(screen);
        // 80 cells of 9 pixels across and 25 cells of 14 down.
        ASSERT_EQ(screen.width, 720);
        ASSERT_EQ(screen.height, 350);
        const auto where = [&c] {
            return "char " + std::to_string(c.character) + " attr " + std::to_string(c.attribute);
        };
        EXPECT_EQ(screen.at(0, 0), c.corner) << where();
        EXPECT_EQ(screen.at(4, 6), c.inside) << where();
        EXPECT_EQ(screen.at(0, 12), c.underline) << where();
        // Cells are 9 pixels wide here, so x = 9 is the first pixel of the second one.
        EXPECT_EQ(screen.at(9, 0), kOff);  // the next cell is a cleared blank
    }
}

TEST(MonochromeText, VideoOffIsBlack) {
    Mda mda;
    // 21h is mode 7's 29h with the video bit, 08h, cleared.
    mda.set_mode_control(0x21);
    // A reversed character in each cell would light much of the screen if video were on.
    mda.fill_words(0x7041);
    Screen screen;
    render_mda(mda, screen);
    ASSERT_EQ(screen.width, 720);
    for (const std::uint32_t pixel : screen.pixels) ASSERT_EQ(pixel, 0x000000u);
}

TEST(Monitor, ShowsTheAdapterLastProgrammed) {
    VirtualPc pc(frozen_config(7));
    Screen screen;
    // One Screen is used throughout, so render must also change its size when the adapter changes.
    pc.render(screen);
    EXPECT_EQ(screen.width, 720);
    pc.bda_write16(0x10, 0x0020);  // colour, or the mode set would stay on mode 7
    video(pc, 0x0004);
    pc.render(screen);
    EXPECT_EQ(screen.width, 320);
    EXPECT_EQ(screen.height, 200);
    // Mode 7 is accepted although the equipment word now says colour.
    video(pc, 0x0007);
    pc.render(screen);
    EXPECT_EQ(screen.height, 350);
}

// Rendering part of a graphics picture again changes exactly the pixels of
// the bytes of video memory under that part (the columns widened to whole
// bytes), and they become the whole picture's.
TEST(GraphicsArea, RendersOnlyTheWholeBytesUnderTheAreaAsTheWholePictureShowsThem) {
    struct Case {
        std::uint8_t mode;
        // The first row and column are included and the end ones are not.
        int first_row, end_row, first_column, end_column;
        int first_shown, end_shown;  // the columns rendered: whole bytes
    };
    // A byte holds 4 pixels in mode 4 and 8 in mode 6, so columns 5 to 9 widen to 4 to 12, and 9
    // to 10 widen to 8 to 16. The third case runs past the bottom and right edges and is cut off
    // at row 200 and column 320.
    for (const Case c :
         {Case{4, 10, 13, 5, 9, 4, 12}, Case{4, 0, 1, 0, 320, 0, 320}, Case{4, 199, 205, 318, 400, 316, 320},
          Case{6, 50, 52, 9, 10, 8, 16}, Case{6, 7, 8, 632, 640, 632, 640}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", rows " + std::to_string(c.first_row) + ".." +
                     std::to_string(c.end_row) + ", columns " + std::to_string(c.first_column) + ".." +
                     std::to_string(c.end_column));
        VirtualPc pc(frozen_config(c.mode));
        Screen before;
        pc.render(before);
        // The factor 37 is odd, so any 256 bytes in a row take 256 different values and a read
        // from a nearby wrong address shows.
        for (std::uint16_t at = 0; at < 0x4000; ++at)
            pc.video_write(at, static_cast<std::uint8_t>(at * 37 + 11));
        Screen after;
        pc.render(after);
        // The copy still has the old picture while memory already holds the new pattern, so a
        // pixel's colour tells whether it was redrawn.
        Screen screen = before;
        ASSERT_TRUE(render_cga_area(pc.cga(), screen, c.first_row, c.end_row, c.first_column, c.end_column));
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                const bool rendered =
                    y >= c.first_row && y < c.end_row && x >= c.first_shown && x < c.end_shown;
                // Inside the widened area the pixel must match the new full picture, and outside
                // it the old one.
                ASSERT_EQ(screen.at(x, y), rendered ? after.at(x, y) : before.at(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(GraphicsArea, IsRefusedInTextOrAtTheWrongSize) {
    VirtualPc text(frozen_config(3));
    Screen screen;
    text.render(screen);
    // The screen has the size the text picture was rendered at, so the refusal is due to the text
    // mode.
    EXPECT_FALSE(render_cga_area(text.cga(), screen, 0, 1, 0, 8));
    VirtualPc graphics(frozen_config(4));
    Screen wrong;
    // Mode 4 is 320 wide. The pixel vector matches the 640 by 200 stated here, so the disagreement
    // with the mode is the reason for the refusal.
    wrong.width = 640;
    wrong.height = 200;
    wrong.pixels.resize(640 * 200);
    EXPECT_FALSE(render_cga_area(graphics.cga(), wrong, 0, 1, 0, 8));
}

}  // namespace
}  // namespace linetrail::pc
