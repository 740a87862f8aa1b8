/*
 * Checks the BIOS video services by what they leave behind in a virtual PC. Each test builds a
 * machine in a given mode, issues int 10h calls through a helper that takes AX, BX, CX and DX in
 * that order, and then inspects the BIOS data area, the adapter state or raw video memory. No
 * program is run; the machine is called directly. Text cells are compared as words with the
 * attribute in the high byte and the character in the low byte, so 0720h is a blank with attribute
 * 07h. Table-driven tests build a new machine for each row, so no case sees the state of the one
 * before.
 */
#include <gtest/gtest.h>

#include "machine_fixture.h"

namespace linetrail::pc {
namespace {

using testing::cell;
using testing::frozen_config;
using testing::video;

TEST(CursorServices, ShapePositionAndReadBack) {
    VirtualPc pc(frozen_config(3));
    video(pc, 0x0100, 0, 0x2607);
    EXPECT_EQ(pc.bios_data().read16(0x60), 0x2607);
    video(pc, 0x0200, 0x0200, 0, 0x0C27);  // page 2, row 12, column 39
    // Cursor positions take one word per page from 50h on, so page 2 is at 50h + 2 * 2 = 54h. The
    // low byte is the column (27h is 39) and the high byte the row (0Ch is 12). Page 0 must keep
    // its zero.
    EXPECT_EQ(pc.bios_data().read16(0x54), 0x0C27);
    EXPECT_EQ(pc.bios_data().read8(0x54), 39);
    EXPECT_EQ(pc.bios_data().read8(0x55), 12);
    EXPECT_EQ(pc.bios_data().read16(0x50), 0);
    const Registers back = video(pc, 0x0300, 0x0200);
    EXPECT_EQ(back.dx, 0x0C27);
    EXPECT_EQ(back.cx, 0x2607);
}

TEST(CursorServices, CursorViewFollowsTheDisplayedPage) {
    VirtualPc pc(frozen_config(3));
    // Page 1 gets its position while page 0 is still displayed. Selecting page 1 afterwards has to
    // bring that position into view.
    video(pc, 0x0200, 0x0100, 0, 0x0305);
    video(pc, 0x0501);
    CursorView view = pc.cursor();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.row, 3);
    EXPECT_EQ(view.column, 5);
    EXPECT_EQ(view.start_line, 6);
    EXPECT_EQ(view.stop_line, 7);
    // Bit 5 of the start line byte, set in 26h, switches the cursor off.
    video(pc, 0x0100, 0, 0x2607);
    EXPECT_FALSE(pc.cursor().visible);
    video(pc, 0x0004);
    EXPECT_FALSE(pc.cursor().visible);  // graphics
    video(pc, 0x0007);
    view = pc.cursor();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.cell_width, 9);
    EXPECT_EQ(view.cell_height, 14);
    EXPECT_EQ(view.start_line, 0x0B);
    EXPECT_EQ(view.stop_line, 0x0C);
}

TEST(PageSelect, MovesPageStartAndCrtcStartInTextModes) {
    struct Case {
        std::uint8_t mode;
        std::uint8_t page;
        std::uint16_t page_start;
        std::uint16_t crtc_start;  // words
    };
    // The CRTC counts words, so in text modes its start is half the page start: page 3 of mode 1
    // begins at 3 * 0800h = 1800h bytes, or 0C00h words. In mode 4 the BIOS data records 4000h for
    // page 1, but the displayed start stays 0.
    for (const Case c : {Case{1, 3, 0x1800, 0x0C00}, Case{3, 1, 0x1000, 0x0800}, Case{3, 3, 0x3000, 0x1800},
                         Case{4, 1, 0x4000, 0x0000}}) {
        VirtualPc pc(frozen_config(c.mode));
        video(pc, static_cast<std::uint16_t>(0x0500 | c.page));
        // The mode is widened to int for the message because a byte would be printed as a
        // character.
        EXPECT_EQ(pc.bios_data().read8(0x62), c.page) << "mode " << int{c.mode};
        EXPECT_EQ(pc.bios_data().read16(0x4E), c.page_start) << "mode " << int{c.mode};
        EXPECT_EQ(pc.cga().start_address(), c.crtc_start) << "mode " << int{c.mode};
    }
}

TEST(WriteCharacter, WritesCountCellsAtTheCursorWithoutMovingIt) {
    VirtualPc pc(frozen_config(3));
    video(pc, 0x0200, 0x0100, 0, 0x0102);  // page 1, row 1, column 2
    video(pc, 0x0941, 0x011E, 3);          // 'A', yellow on blue, 3 times, page 1
    const auto& memory = pc.cga().memory();
    // Page 1 of mode 3 begins at 1000h. A count of 3 from column 2 fills columns 2 to 4, so column
    // 5 must still be blank.
    for (int column = 2; column < 5; ++column) EXPECT_EQ(cell(memory, 80, 1, column, 0x1000), 0x1E41);
    EXPECT_EQ(cell(memory, 80, 1, 5, 0x1000), 0x0720);
    EXPECT_EQ(cell(memory, 80, 1, 2, 0x0000), 0x0720);  // page 0 untouched
    EXPECT_EQ(pc.bios_data().read16(0x52), 0x0102);
}

TEST(WriteCharacter, Mode7WritesMonochromeMemoryAndGraphicsModesNothing) {
    VirtualPc mono(frozen_config(7));
    video(mono, 0x0200, 0, 0, 0x0000);
    video(mono, 0x0958, 0x0070, 2);
    EXPECT_EQ(cell(mono.mda().memory(), 80, 0, 1, 0), 0x7058);
    VirtualPc graphics(frozen_config(4));
    video(graphics, 0x0958, 0x0003, 10);
    for (const std::uint8_t byte : graphics.cga().memory()) ASSERT_EQ(byte, 0);
}

TEST(Colours, BackgroundAndPaletteCases) {
    struct Case {
        std::uint8_t before;
        std::uint16_t bx;
        std::uint8_t after;
    };
    // With BH = 0, bits 0-4 come from BL and the others stay: 30h with BL = 11h gives 20h + 11h =
    // 31h. With BH = 1, bit 0 of BL goes to bit 5 and the others stay: 0Fh with BL = FEh remains
    // 0Fh.
    for (const Case c : {
             Case{0x30, 0x0000, 0x20},  // background 0, keeps palette 1
             Case{0x30, 0x0011, 0x31},  // intensity and blue
             Case{0x30, 0x00FF, 0x3F},  // only bits 0-4 move
             Case{0x30, 0x0100, 0x10},  // palette 0
             Case{0x00, 0x0101, 0x20},  // palette 1
             Case{0x0F, 0x01FE, 0x0F},  // only BL bit 0 counts
             Case{0x30, 0x0205, 0x30},  // BH = 2: not a function
         }) {
        VirtualPc pc(frozen_config(4));
        // The starting value goes straight into the byte at 66h, since the expected results
        // combine the bits of BL with what is stored there.
        pc.bda_write8(0x66, c.before);
        video(pc, 0x0B00, c.bx);
        EXPECT_EQ(pc.bios_data().read8(0x66), c.after) << std::hex << c.bx;
        EXPECT_EQ(pc.cga().colour_select(), c.after) << std::hex << c.bx;  // BH = 2 leaves it at 30h too
    }
}

TEST(GetMode, ReportsModeColumnsAndPage) {
    struct Case {
        std::uint8_t mode;
        std::uint16_t ax;
    };
    for (const Case c :
         {Case{0, 0x2800}, Case{3, 0x5003}, Case{4, 0x2804}, Case{6, 0x5006}, Case{7, 0x5007}}) {
        VirtualPc pc(frozen_config(c.mode));
        if (c.mode < 4) video(pc, 0x0502);
        // AL returns the mode and AH the number of columns, 28h for 40 or 50h for 80. BH is
        // replaced by the displayed page while BL, CX and DX come back as passed, hence 02ABh once
        // page 2 is selected.
        const Registers r = video(pc, 0x0F00, 0x00AB, 0x1111, 0x2222);
        EXPECT_EQ(r.ax, c.ax);
        EXPECT_EQ(r.bx, c.mode < 4 ? 0x02AB : 0x00AB);
        EXPECT_EQ(r.cx, 0x1111);
        EXPECT_EQ(r.dx, 0x2222);
    }
}

TEST(Scroll, TextWindowMovesUpAndBlanksWithTheFillAttribute) {
    VirtualPc pc(frozen_config(3));
    // Rows 0..4 of columns 0..3 hold the character '0' + row.
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Only the even byte of the cell, the character, is written. The attribute stays 07h,
            // which distinguishes moved cells from those blanked with 1Fh.
            pc.video_write(static_cast<std::uint16_t>((row * 80 + column) * 2),
                           static_cast<std::uint8_t>('0' + row));
        }
    }
    const auto& memory = pc.cga().memory();
    video(pc, 0x0602, 0x1F00, 0x0001, 0x0402);  // 2 lines, rows 0-4, columns 1-2
    // Moving by 2 lines, row 0 takes what row 2 held and row 2 what row 4 held. Rows 3 and 4 have
    // no source inside the window and become blanks.
    EXPECT_EQ(cell(memory, 80, 0, 1, 0), 0x0732);
    EXPECT_EQ(cell(memory, 80, 2, 2, 0), 0x0734);
    EXPECT_EQ(cell(memory, 80, 3, 1, 0), 0x1F20);
    EXPECT_EQ(cell(memory, 80, 4, 2, 0), 0x1F20);
    // Outside the window nothing moves.
    EXPECT_EQ(cell(memory, 80, 0, 0, 0), 0x0730);
    EXPECT_EQ(cell(memory, 80, 0, 3, 0), 0x0730);
    EXPECT_EQ(cell(memory, 80, 5, 1, 0), 0x0720);
}

TEST(Scroll, ZeroLinesBlanksTheWholeClampedWindowOnTheDisplayedPage) {
    VirtualPc pc(frozen_config(1));
    video(pc, 0x0501);  // page 1 of the 40-column mode starts at 0800h
    // FFFFh asks for row 255 and column 255, which must be limited to row 24 and column 39.
    // Without the limit the fill could spill into page 2, which is checked below.
    video(pc, 0x0600, 0x4700, 0x0000, 0xFFFF);
    const auto& memory = pc.cga().memory();
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 40; ++column) ASSERT_EQ(cell(memory, 40, row, column, 0x0800), 0x4720);
    }
    EXPECT_EQ(cell(memory, 40, 0, 0, 0), 0x0720);       // page 0
    EXPECT_EQ(cell(memory, 40, 0, 0, 0x1000), 0x0720);  // page 2
}

TEST(Scroll, GraphicsModesFillWholeCharacterCellsInBothBanks) {
    struct Case {
        std::uint8_t mode;
        std::uint16_t dx;           // lower right
        std::size_t bytes_per_row;  // bytes of one scan line the window covers
    };
    // A character cell is 8 pixels wide: 2 bytes in modes 4 and 5 with two bits per pixel, 1 byte
    // in mode 6. So 40 cells in mode 4 and 80 cells in mode 6 both cover a full line of 80 bytes.
    for (const Case c : {Case{4, 0x1827, 80}, Case{5, 0x0000, 2}, Case{6, 0x184F, 80}, Case{6, 0x0000, 1}}) {
        VirtualPc pc(frozen_config(c.mode));
        video(pc, 0x0600, 0xAA00, 0x0000, c.dx);
        const auto& memory = pc.cga().memory();
        const int last_row = c.dx >> 8;
        for (int y = 0; y < 200; ++y) {
            const std::size_t line = static_cast<std::size_t>((y & 1) * 0x2000 + (y >> 1) * 80);
            const bool in_rows = y < (last_row + 1) * 8;
            for (std::size_t x = 0; x < 80; ++x) {
                const std::uint8_t expected = in_rows && x < c.bytes_per_row ? 0xAA : 0x00;
                ASSERT_EQ(memory[line + x], expected)
                    << "mode " << int{c.mode} << " y " << y << " byte " << x;
            }
        }
    }
}

TEST(Scroll, GraphicsScrollMovesPixelRowsByEightPerLine) {
    VirtualPc pc(frozen_config(4));
    // Scan line 8 (cell row 1, even bank) and 9 (odd bank) get marks.
    pc.video_write(4 * 80 + 0, 0x11);
    // A mode 4 cell is two bytes wide, so this mark at byte 1 is still in character column 0 and
    // inside the scrolled window.
    pc.video_write(0x2000 + 4 * 80 + 1, 0x22);
    video(pc, 0x0601, 0x0000, 0x0000, 0x0200);  // one line, rows 0-2, column 0
    const auto& memory = pc.cga().memory();
    EXPECT_EQ(memory[0], 0x11);           // now on scan line 0
    EXPECT_EQ(memory[0x2000 + 1], 0x22);  // scan line 1
    EXPECT_EQ(memory[4 * 80], 0x00);      // row 2 moved up into row 1 was blank
    EXPECT_EQ(memory[8 * 80], 0x00);      // row 2 blanked
}

}  // namespace
}  // namespace linetrail::pc
