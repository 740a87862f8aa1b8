// What DOS gets back after Esc, seen as the monitor shows it: the adapter
// the restored equipment word names, at that mode's resolution, blank, with
// a visible cursor.
#include <gtest/gtest.h>

#include <string>

#include "machine_run.h"

namespace linetrail {
namespace {

using test_support::kEsc;
using test_support::key;
using test_support::MachineSetup;
using test_support::run_machine;

struct GivenBackCase {
    const char* name;
    int start_mode;
    std::uint16_t equipment;
    int final_mode;
    pc::Adapter monitor;
    int width, height;  // of the picture the monitor shows
    int cursor_row;     // from 0
    int start_line, stop_line;
};

class GivenBackScreenTest : public ::testing::TestWithParam<GivenBackCase> {};

TEST_P(GivenBackScreenTest, BlankScreenAndVisibleCursor) {
    const GivenBackCase& c = GetParam();
    MachineSetup setup;
    setup.start_mode = static_cast<std::uint8_t>(c.start_mode);
    setup.equipment = c.equipment;
    // Esc after some drawing, so a screen left unblanked would show lines.
    setup.keys[40] = {key(kEsc)};
    const auto run = run_machine(setup);
    ASSERT_TRUE(run.result.exited);
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_EQ(run.pc->video_mode(), c.final_mode);
    EXPECT_EQ(run.pc->bios_data().read16(0x10), c.equipment);
    EXPECT_EQ(run.pc->monitor(), c.monitor);

    pc::Screen screen;
    run.pc->render(screen);
    EXPECT_EQ(screen.width, c.width);
    EXPECT_EQ(screen.height, c.height);
    int lit = 0;
    for (const std::uint32_t pixel : screen.pixels) lit += pixel != 0x000000;
    EXPECT_EQ(lit, 0) << "pixels not black";

    const pc::CursorView cursor = run.pc->cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, c.cursor_row);
    EXPECT_EQ(cursor.column, 0);
    EXPECT_EQ(cursor.start_line, c.start_line);
    EXPECT_EQ(cursor.stop_line, c.stop_line);
}

INSTANTIATE_TEST_SUITE_P(
    EndStates, GivenBackScreenTest,
    ::testing::Values(
        // Colour, 80 columns at start: the start mode is set again, except
        // mode 2, which the shutdown has already reached (cursor on row 2).
        GivenBackCase{"mode0", 0, 0x0020, 0, pc::Adapter::colour, 320, 200, 0, 6, 7},
        GivenBackCase{"mode1", 1, 0x0020, 1, pc::Adapter::colour, 320, 200, 0, 6, 7},
        GivenBackCase{"mode2", 2, 0x0020, 2, pc::Adapter::colour, 640, 200, 1, 6, 7},
        GivenBackCase{"mode3", 3, 0x0020, 3, pc::Adapter::colour, 640, 200, 0, 6, 7},
        // Graphics at start: the text mode the start-up chose comes back.
        GivenBackCase{"mode4", 4, 0x0020, 0, pc::Adapter::colour, 320, 200, 0, 6, 7},
        GivenBackCase{"mode5", 5, 0x0020, 0, pc::Adapter::colour, 320, 200, 0, 6, 7},
        GivenBackCase{"mode6", 6, 0x0020, 2, pc::Adapter::colour, 640, 200, 1, 6, 7},
        // Monochrome: the restored word names the monochrome adapter.
        GivenBackCase{"mode7", 7, 0x0030, 7, pc::Adapter::monochrome, 720, 350, 0, 11, 12},
        // Mode 7 while the word says colour: the mode differs from the start
        // mode, and a request for mode 7 always goes to the monochrome adapter.
        GivenBackCase{"mode7_colour_bits", 7, 0x0020, 7, pc::Adapter::monochrome, 720, 350, 0, 11, 12},
        // Display bits 01: the word goes back and the start mode is set on
        // the colour adapter.
        GivenBackCase{"mode4_colour40_bits", 4, 0x0010, 0, pc::Adapter::colour, 320, 200, 0, 6, 7},
        GivenBackCase{"mode6_colour40_bits", 6, 0x0011, 2, pc::Adapter::colour, 640, 200, 0, 6, 7},
        // Display bits 11 with a colour mode at start: the word names the
        // monochrome adapter, so setting the start mode again gives mode 7
        // there; the cursor shape follows the start mode, which is not 7.
        GivenBackCase{"mode3_monochrome_bits", 3, 0x0030, 7, pc::Adapter::monochrome, 720, 350, 0, 6, 7},
        // Graphics found with bits 11: the start mode is text mode 0, which
        // the monochrome adapter can only show as mode 7.
        GivenBackCase{"mode4_monochrome_bits", 4, 0x0030, 7, pc::Adapter::monochrome, 720, 350, 0, 6, 7}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linetrail
