// The text-screen clears before the graphics screen: the one of the service
// start-up, the run sequence's first (on the screen the start-up left, before
// the colour adapter is selected), the colour-adapter selection's, and the
// one after the seeding (at the width the selection ends in).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine_run.h"
#include "test_name.h"

namespace linetrail {
namespace {

using test_support::MachineSetup;
using test_support::run_machine;

// BX and DX of every whole-window clear (INT 10h AX = 0600h) made before the
// first key test.
std::vector<std::string> clears_before_first_step(const test_support::MachineRun& run) {
    std::vector<std::string> clears;
    for (const std::string& line : run.trace_lines()) {
        if (line.rfind("0 ", 0) != 0) break;
        if (line.rfind("0 int10 0600 ", 0) == 0) clears.push_back(line.substr(13));
    }
    return clears;
}

struct ClearsCase {
    int start_mode;
    std::uint16_t equipment;
    std::vector<std::string> clears;  // "BX CX DX"
};

class StartUpClearsTest : public ::testing::TestWithParam<ClearsCase> {};

TEST_P(StartUpClearsTest, FourTextClearsAtTheWidthOfTheirMoment) {
    MachineSetup setup;
    setup.start_mode = static_cast<std::uint8_t>(GetParam().start_mode);
    setup.equipment = GetParam().equipment;
    setup.stop_after = 1;
    setup.trace = true;
    const auto run = run_machine(setup);
    EXPECT_EQ(clears_before_first_step(run), GetParam().clears);
}

// Attribute 7 in BH; rows 0 to 24 and the last column (27h or 4Fh) in DX.
const std::string k40 = "0700 0000 1827";
const std::string k80 = "0700 0000 184F";

INSTANTIATE_TEST_SUITE_P(StartModes, StartUpClearsTest,
                         ::testing::Values(ClearsCase{0, 0x0020, {k40, k40, k40, k40}},
                                           ClearsCase{1, 0x0020, {k40, k40, k40, k40}},
                                           ClearsCase{2, 0x0020, {k80, k80, k80, k40}},
                                           ClearsCase{3, 0x0020, {k80, k80, k80, k40}},
                                           // graphics at start: the start-up has gone to text mode 0 or 2
                                           ClearsCase{4, 0x0020, {k40, k40, k40, k40}},
                                           ClearsCase{5, 0x0020, {k40, k40, k40, k40}},
                                           ClearsCase{6, 0x0020, {k80, k80, k80, k40}},
                                           // monochrome: the selection ends in mode 2, at 80 columns
                                           ClearsCase{7, 0x0030, {k80, k80, k80, k80}}),
                         [](const auto& info) {
                             return "mode_" + std::to_string(info.param.start_mode) + "_equipment_" +
                                    test_support::hex(info.param.equipment, 4);
                         });

TEST(StartUpClearsTest, MonochromeStartEndsTheSelectionInModeTwoWithTheStandardCursor) {
    // Steps 3 and 6 of the selection change nothing on the monochrome
    // adapter, step 7 sets mode 7 again, step 8 gives mode 2 on the colour
    // adapter; then the cursor is shown with scan lines 6 to 7 at row 1,
    // column 1.
    MachineSetup setup;
    setup.start_mode = 7;
    setup.equipment = 0x0030;
    setup.stop_after = 1;
    setup.trace = true;
    const auto run = run_machine(setup);
    std::vector<std::string> from_poke;
    bool seen = false;
    for (const std::string& line : run.trace_lines()) {
        if (line == "0 poke 0040:0010 20") seen = true;
        if (seen) from_poke.push_back(line);
        if (line == "0 int21 2C00") break;
    }
    const std::vector<std::string> expected = {
        "0 poke 0040:0010 20",
        "0 int10 0007 0000 0000 0000",
        "0 int10 0002 0000 0000 0000",
        "0 int10 0100 0000 0607 0000",
        "0 int21 2C00",
    };
    EXPECT_EQ(from_poke, expected);
}

}  // namespace
}  // namespace linetrail
