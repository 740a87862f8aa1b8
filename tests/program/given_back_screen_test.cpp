// What DOS gets back after Esc, for each start mode and equipment word: the
// mode, the equipment word, the cursor and the Ctrl-Break vector as the BIOS
// holds them, and the screen as the monitor shows it - the adapter the
// restored word names, at that mode's resolution, blank, with a visible
// cursor. Esc comes at the first key test and again after some drawing, so
// a screen left unblanked would show lines.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>

#include "machine_run.h"
#include "test_name.h"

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
    int cursor_row;     // from 0; the column is always 0
    int start_line, stop_line;
};

class GivenBackTest : public ::testing::TestWithParam<std::tuple<GivenBackCase, std::uint32_t>> {};

TEST_P(GivenBackTest, MachineAndScreenAreGivenBack) {
    const auto& [c, esc_step] = GetParam();
    MachineSetup setup;
    setup.start_mode = static_cast<std::uint8_t>(c.start_mode);
    setup.equipment = c.equipment;
    setup.keys[esc_step] = {key(kEsc)};
    const pc::VirtualPc fresh(pc::VirtualPc::Config{
        setup.start_mode, setup.equipment, {}, 0, [] { return std::chrono::nanoseconds(0); }});
    const auto run = run_machine(setup);
    ASSERT_TRUE(run.result.exited);
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_EQ(run.pc->video_mode(), c.final_mode);
    EXPECT_EQ(run.pc->bios_data().read16(0x10), c.equipment);
    EXPECT_EQ(run.pc->monitor(), c.monitor);
    EXPECT_TRUE(run.pc->vectors().get(0x1B) == fresh.vectors().get(0x1B)) << "Ctrl-Break is still ours";

    // The cursor as the BIOS data area keeps it: 0040:0050 row high, column
    // low; 0040:0060 start line high, stop line low.
    EXPECT_EQ(run.pc->bios_data().read16(0x50), c.cursor_row << 8);
    EXPECT_EQ(run.pc->bios_data().read16(0x60), c.start_line << 8 | c.stop_line);

    pc::Screen screen;
    run.pc->render(screen);
    EXPECT_EQ(screen.width, c.width);
    EXPECT_EQ(screen.height, c.height);
    int lit = 0;
    for (const std::uint32_t pixel : screen.pixels) lit += pixel != 0x000000;
    EXPECT_EQ(lit, 0) << "pixels not black";

    // The cursor as the monitor shows it.
    const pc::CursorView cursor = run.pc->cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, c.cursor_row);
    EXPECT_EQ(cursor.column, 0);
    EXPECT_EQ(cursor.start_line, c.start_line);
    EXPECT_EQ(cursor.stop_line, c.stop_line);
}

INSTANTIATE_TEST_SUITE_P(
    EndStates, GivenBackTest,
    ::testing::Combine(
        ::testing::Values(
            // Colour, 80 columns at start: the start mode is set again, except
            // mode 2, which the shutdown has already reached; its carriage
            // return put the cursor on row 2.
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
            // the colour adapter, the cursor at home.
            GivenBackCase{"mode2_colour40_bits_and_others", 2, 0x4411, 2, pc::Adapter::colour, 640, 200, 0, 6,
                          7},
            GivenBackCase{"mode3_colour40_bits", 3, 0x0010, 3, pc::Adapter::colour, 640, 200, 0, 6, 7},
            GivenBackCase{"mode4_colour40_bits", 4, 0x0010, 0, pc::Adapter::colour, 320, 200, 0, 6, 7},
            GivenBackCase{"mode6_colour40_bits", 6, 0x0011, 2, pc::Adapter::colour, 640, 200, 0, 6, 7},
            // Display bits 11 with a colour mode at start: the word names the
            // monochrome adapter, so setting the start mode again gives mode 7
            // there; the cursor shape follows the start mode, which is not 7.
            GivenBackCase{"mode3_monochrome_bits", 3, 0x0030, 7, pc::Adapter::monochrome, 720, 350, 0, 6, 7},
            GivenBackCase{"mode3_monochrome_bits_and_others", 3, 0x003D, 7, pc::Adapter::monochrome, 720, 350,
                          0, 6, 7},
            // Graphics found with bits 11: the start mode is text mode 0, which
            // the monochrome adapter can only show as mode 7.
            GivenBackCase{"mode4_monochrome_bits", 4, 0x0030, 7, pc::Adapter::monochrome, 720, 350, 0, 6, 7}),
        // Esc read by the first key test, and after 40 steps of drawing.
        ::testing::Values(1u, 40u)),
    [](const auto& info) {
        return test_support::test_name(std::string(std::get<0>(info.param).name) + " esc at step " +
                                       std::to_string(std::get<1>(info.param)));
    });

}  // namespace
}  // namespace linetrail
