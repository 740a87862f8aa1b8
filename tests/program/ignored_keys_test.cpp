// Keys other than Esc, Ctrl-C and Ctrl-Break among them, change nothing the
// user can see: the screen and the animation are exactly those of a run in
// which no key was typed, and no video service is called while animating.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine_run.h"

namespace linetrail {
namespace {

using test_support::ctrl_break;
using test_support::key;
using test_support::MachineSetup;
using test_support::run_machine;

constexpr std::uint32_t kSteps = 60;

struct IgnoredCase {
    const char* name;
    std::vector<test_support::TypedKey> keys;  // typed before the key test of step 5
};

class IgnoredKeysTest : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredKeysTest, SameScreenAsWithNoKeys) {
    MachineSetup quiet;
    quiet.clock = pc::TimeOfDay{8, 15, 23, 0};
    quiet.stop_after = kSteps;
    const auto reference = run_machine(quiet);
    const auto expected_memory = reference.pc->cga().memory();
    const AnimationState expected_state = animation_state();

    MachineSetup typed = quiet;
    typed.keys[5] = GetParam().keys;
    typed.trace = true;
    const auto run = run_machine(typed);
    EXPECT_FALSE(run.result.exited);
    EXPECT_TRUE(run.pc->cga().memory() == expected_memory);
    const AnimationState& s = animation_state();
    EXPECT_EQ(s.x1, expected_state.x1);
    EXPECT_EQ(s.y1, expected_state.y1);
    EXPECT_EQ(s.x2, expected_state.x2);
    EXPECT_EQ(s.y2, expected_state.y2);
    EXPECT_EQ(s.colour, expected_state.colour);
    EXPECT_EQ(s.steps_left, expected_state.steps_left);
    EXPECT_EQ(run.pc->video_mode(), 4);
    EXPECT_EQ(run.pc->cga().colour_select(), 0x00);
    // Once the first step has begun, nothing goes through the video BIOS:
    // no character, no cursor, no mode change.
    const auto lines = run.trace_lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.rfind("0 ", 0) != 0 && l.find(" int10 ") != std::string::npos;
                            }),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, IgnoredKeysTest,
    ::testing::Values(IgnoredCase{"ctrl_c", {key(0x2E03)}}, IgnoredCase{"ctrl_break", {ctrl_break()}},
                      IgnoredCase{"ctrl_break_twice", {ctrl_break(), ctrl_break()}},
                      IgnoredCase{"function_keys", {key(0x3B00), key(0x3C00), key(0x4400)}},
                      IgnoredCase{"extended_scan_27", {key(0x1B00)}},
                      // a full buffer: fifteen keys are read, one per step
                      IgnoredCase{"fifteen_letters",
                                  {key(0x1E61), key(0x3062), key(0x2E63), key(0x2064), key(0x1265),
                                   key(0x2166), key(0x2267), key(0x2368), key(0x1769), key(0x246A),
                                   key(0x256B), key(0x266C), key(0x326D), key(0x316E), key(0x186F)}},
                      IgnoredCase{"enter_space_tab", {key(0x1C0D), key(0x3920), key(0x0F09)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IgnoredKeysTest, SixteenthKeyOfAFullBufferIsDroppedAndEscBehindItNeverArrives) {
    // The buffer holds fifteen words: a sixteenth key typed at once is lost,
    // so an Esc typed sixteenth does not end the program.
    MachineSetup setup;
    std::vector<test_support::TypedKey> keys(15, key(0x1E61));
    keys.push_back(key(test_support::kEsc));
    setup.keys[3] = keys;
    setup.stop_after = 40;
    const auto run = run_machine(setup);
    EXPECT_FALSE(run.result.exited);
    EXPECT_EQ(animation_state().key_text, kEmptyKeyText);
}

}  // namespace
}  // namespace linetrail
