#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "machine_run.h"
#include "reference_draw.h"
#include "test_name.h"

namespace linetrail {
namespace {

using test_support::kEsc;
using test_support::key;
using test_support::MachineSetup;
using test_support::run_machine;

// The BIOS modes the program set, in order, from its trace.
std::vector<int> mode_sets(const test_support::MachineRun& run, bool before_first_step_only) {
    std::vector<int> modes;
    for (const std::string& line : run.trace_lines()) {
        const auto at = line.find(" int10 00");
        if (at == std::string::npos) continue;
        if (before_first_step_only && line.rfind("0 ", 0) != 0) break;
        modes.push_back(std::stoi(line.substr(at + 9, 2), nullptr, 16));
    }
    return modes;
}

TEST(RunSequenceTest, TraceOfAWholeShortRun) {
    // Started in 80x25 colour text, Esc typed before the first key test.
    MachineSetup setup;
    setup.keys[1] = {key(kEsc)};
    setup.trace = true;
    const auto run = run_machine(setup);
    ASSERT_TRUE(run.result.exited);
    // The address of our Ctrl-Break routine is the platform's to choose.
    const std::string handler = [&] {
        for (const std::string& line : run.trace_lines()) {
            if (line.rfind("0 setvec 1B ", 0) == 0) return line.substr(12);
        }
        return std::string("?");
    }();
    const std::vector<std::string> expected = {
        // service start-up: find the mode, hide the cursor, take Ctrl-Break, clear
        "0 int10 0F00 0000 0000 0000",
        "0 int10 0100 0000 2607 0000",
        "0 setvec 1B " + handler,
        "0 int10 0600 0700 0000 184F",
        "0 int10 0200 0000 0000 0000",
        // clear_screen
        "0 int10 0600 0700 0000 184F",
        "0 int10 0200 0000 0000 0000",
        // colour adapter: clear, equipment byte, 40 columns, graphics, text, cursor
        "0 int10 0600 0700 0000 184F",
        "0 int10 0200 0000 0000 0000",
        "0 poke 0040:0010 20",
        "0 int10 0001 0000 0000 0000",
        "0 int10 0004 0000 0000 0000",
        "0 int10 0000 0000 0000 0000",
        "0 int10 0100 0000 0607 0000",
        // the seed from the clock
        "0 int21 2C00",
        // screen set-up: clear the 40-column screen, mode 4, background, palette
        "0 int10 0600 0700 0000 1827",
        "0 int10 0200 0000 0000 0000",
        "0 int10 0004 0000 0000 0000",
        "0 int10 0B00 0000 0000 0000",
        "0 int10 0B00 0100 0000 0000",
        // the first key test reads Esc
        "0 int16 00 011B",
        // shut down: clear in colour 0, 640x200, 80x25 text, then end_program
        "1 int10 0600 0000 0000 1827",
        "1 int10 0200 0000 0000 0000",
        "1 int10 0006 0000 0000 0000",
        "1 int10 0002 0000 0000 0000",
        "1 int10 0200 0000 0000 0100",
        "1 pokew 0040:0010 0020",
        "1 int10 0003 0000 0000 0000",
        "1 int10 0100 0000 0607 0000",
        "1 setvec 1B F000:FF53",
        "1 exit 0",
    };
    EXPECT_EQ(run.trace_lines(), expected);
}

struct StartModeCase {
    int start_mode;
    std::vector<int> modes;  // mode sets up to the graphics screen
};

class StartModeTest : public ::testing::TestWithParam<StartModeCase> {};

TEST_P(StartModeTest, ModeSetsUpToTheGraphicsScreen) {
    MachineSetup setup;
    setup.start_mode = static_cast<std::uint8_t>(GetParam().start_mode);
    setup.stop_after = 1;
    setup.trace = true;
    const auto run = run_machine(setup);
    EXPECT_EQ(mode_sets(run, true), GetParam().modes);
    EXPECT_EQ(run.pc->video_mode(), 4);
    EXPECT_EQ(run.pc->monitor(), pc::Adapter::colour);
    // Bits 5-4 say colour, 80 columns, while the program runs.
    EXPECT_EQ(run.pc->bios_data().read8(0x10) & 0x30, 0x20);
    EXPECT_EQ(display_services().remembered_background(), 0);
    EXPECT_EQ(display_services().remembered_palette(), 0);
    // Black background, palette 0, normal intensity.
    EXPECT_EQ(run.pc->cga().colour_select(), 0x00);
}

INSTANTIATE_TEST_SUITE_P(StartModes, StartModeTest,
                         ::testing::Values(StartModeCase{0, {2, 0, 4, 0, 4}},
                                           StartModeCase{1, {3, 1, 4, 0, 4}}, StartModeCase{2, {0, 4, 0, 4}},
                                           StartModeCase{3, {1, 4, 0, 4}},
                                           // graphics modes go back to text in the service start-up
                                           StartModeCase{4, {0, 2, 0, 4, 0, 4}},
                                           StartModeCase{5, {0, 2, 0, 4, 0, 4}},
                                           StartModeCase{6, {2, 0, 4, 0, 4}},
                                           // monochrome: widths change nothing, graphics only sets 7 again
                                           StartModeCase{7, {7, 2, 4}}),
                         [](const auto& info) { return "mode_" + std::to_string(info.param.start_mode); });

struct EquipmentCase {
    std::uint16_t word;
    const char* written;
};

class EquipmentByteTest : public ::testing::TestWithParam<EquipmentCase> {};

TEST_P(EquipmentByteTest, DisplayBitsBecomeColour80) {
    MachineSetup setup;
    setup.equipment = GetParam().word;
    setup.keys[1] = {key(kEsc)};
    setup.trace = true;
    const auto run = run_machine(setup);
    const auto lines = run.trace_lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("0 poke 0040:0010 ") + GetParam().written),
              1);
    char restored[32];
    std::snprintf(restored, sizeof restored, "1 pokew 0040:0010 %04X", GetParam().word);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(restored)), 1);
    EXPECT_EQ(animation_state().equipment_copy, GetParam().word & 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Bytes, EquipmentByteTest,
                         ::testing::Values(EquipmentCase{0x003D, "2D"}, EquipmentCase{0x0041, "61"},
                                           EquipmentCase{0x006D, "6D"}, EquipmentCase{0x00FF, "EF"},
                                           EquipmentCase{0xC23D, "2D"}),
                         [](const auto& info) {
                             return "equipment_" + test_support::hex(info.param.word, 4);
                         });

TEST(SeedTest, SecondsOfTheClockAloneChooseTheRun) {
    struct Case {
        pc::TimeOfDay clock;
        std::uint32_t state;
    };
    for (const Case c :
         {Case{{12, 0, 37, 0}, 37 * 256 + 5}, Case{{3, 59, 37, 49}, 37 * 256 + 5}, Case{{12, 0, 59, 50}, 5},
          Case{{23, 59, 59, 99}, 5}, Case{{0, 0, 0, 0}, 5}, Case{{7, 7, 59, 0}, 59 * 256 + 5}}) {
        MachineSetup setup;
        setup.clock = c.clock;
        setup.stop_after = 1;
        run_machine(setup);
        // Nine draws were made after the seeding.
        std::uint32_t expected = c.state;
        for (int i = 0; i < 9; ++i) expected = test_support::next_state(expected);
        EXPECT_EQ(random_source().random_state, expected)
            << int(c.clock.hour) << ":" << int(c.clock.minute) << ":" << int(c.clock.second) << "."
            << int(c.clock.hundredths);
    }
}

}  // namespace
}  // namespace linetrail
