#include "animation/key_test.h"

#include <gtest/gtest.h>

#include "machine_run.h"

namespace linetrail {
namespace {

using test_support::ctrl_break;
using test_support::kEsc;
using test_support::key;
using test_support::MachineSetup;
using test_support::run_machine;

struct KeyCase {
    const char* name;
    std::uint16_t word;
    KeyText expected;
};

class KeyTextTest : public ::testing::TestWithParam<KeyCase> {};

// A run stopped after step N has made the whole step: the text of step N is
// what the program holds then.
TEST_P(KeyTextTest, IsReadAndIgnored) {
    MachineSetup setup;
    setup.keys[3] = {key(GetParam().word)};
    // Stop after step 3 to see its text, and after step 4 to see the program
    // went on.
    setup.stop_after = 3;
    auto run = run_machine(setup);
    EXPECT_FALSE(run.result.exited);
    EXPECT_EQ(animation_state().key_text, GetParam().expected);
    setup.stop_after = 4;
    run = run_machine(setup);
    EXPECT_FALSE(run.result.exited);
    EXPECT_EQ(animation_state().key_text, kEmptyKeyText);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTextTest,
                         ::testing::Values(KeyCase{"letter", 0x1E61, one_byte_text('a')},
                                           KeyCase{"enter", 0x1C0D, one_byte_text(13)},
                                           KeyCase{"ctrl_c", 0x2E03, one_byte_text(3)},
                                           KeyCase{"f1", 0x3B00, extended_key_text(0x3B)},
                                           KeyCase{"f10", 0x4400, extended_key_text(0x44)},
                                           KeyCase{"up", 0x4800, extended_key_text(0x48)},
                                           KeyCase{"alt_x", 0x2D00, extended_key_text(0x2D)},
                                           // An extended key whose scan code is 27 is not the escape key.
                                           KeyCase{"extended_27", 0x1B00, extended_key_text(27)},
                                           KeyCase{"character_e0", 0x48E0, one_byte_text(0xE0)},
                                           KeyCase{"character_255", 0x00FF, one_byte_text(0xFF)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyTest, NoKeyLeavesTheTextEmpty) {
    MachineSetup setup;
    setup.stop_after = 100;
    const auto run = run_machine(setup);
    EXPECT_FALSE(run.result.exited);
    EXPECT_EQ(animation_state().key_text, kEmptyKeyText);
}

TEST(KeyTest, EscapeEndsTheProgramInTheStepThatReadsIt) {
    MachineSetup setup;
    setup.keys[5] = {key('a' | 0x1E00), key(0x3062), key(kEsc)};
    setup.trace = true;
    const auto run = run_machine(setup);
    EXPECT_TRUE(run.result.exited);
    EXPECT_EQ(run.result.exit_code, 0);
    // Read one per step: 'a' in step 5, 'b' in step 6, Esc in step 7.
    EXPECT_EQ(run.trace_lines().back(), "7 exit 0");
    EXPECT_EQ(animation_state().key_text, one_byte_text(ESCAPE_CODE));
    EXPECT_EQ(animation_state().filled, 7);
}

TEST(KeyTest, KeysTypedAfterEscapeStayForTheNextProgram) {
    MachineSetup setup;
    setup.keys[2] = {key(kEsc), key(0x1071), key(0x3B00)};
    const auto run = run_machine(setup);
    ASSERT_TRUE(run.result.exited);
    for (const std::uint16_t expected : {0x1071, 0x3B00}) {
        pc::Registers r;
        r.ax = 0x0000;
        run.pc->int16(r);
        EXPECT_EQ(r.ax, expected);
    }
    pc::Registers status;
    status.ax = 0x0100;
    run.pc->int16(status);
    EXPECT_TRUE(status.zero_flag);
}

TEST(KeyTest, CtrlBreakGivesThreeFirstAndIsIgnored) {
    MachineSetup setup;
    setup.keys[3] = {key(0x1E61), ctrl_break(), key(0x2D78)};
    struct Expect {
        std::uint32_t step;
        KeyText text;
    };
    // The break empties the buffer ('a' is gone) and leaves a 0000h word in
    // front of the 'x' typed after it. Each text is seen when the run stops
    // after its step (see IsReadAndIgnored).
    for (const Expect e : {Expect{3, one_byte_text(3)}, Expect{4, extended_key_text(0)},
                           Expect{5, one_byte_text('x')}, Expect{6, kEmptyKeyText}}) {
        setup.stop_after = e.step;
        const auto run = run_machine(setup);
        EXPECT_FALSE(run.result.exited);
        EXPECT_EQ(animation_state().key_text, e.text) << "step " << e.step;
        EXPECT_EQ(run.pc->bios_data().read8(0x71) & 0x80, 0x80);
    }
}

TEST(KeyTest, CtrlBreakWithEscapeWaitingStillEndsAfterwards) {
    MachineSetup setup;
    setup.keys[3] = {ctrl_break(), key(kEsc)};
    setup.trace = true;
    const auto run = run_machine(setup);
    EXPECT_TRUE(run.result.exited);
    EXPECT_EQ(run.trace_lines().back(), "5 exit 0");
}

TEST(KeyTest, ShutdownFromAnyPhaseOrFillState) {
    for (const std::uint32_t step : {1u, 150u, 151u, 161u, 162u, 700u}) {
        MachineSetup setup;
        setup.clock = pc::TimeOfDay{0, 0, 0, 0};
        setup.keys[step] = {key(kEsc)};
        const auto run = run_machine(setup);
        EXPECT_TRUE(run.result.exited) << step;
        EXPECT_EQ(run.result.exit_code, 0) << step;
        EXPECT_EQ(run.pc->video_mode(), 3) << step;
    }
}

}  // namespace
}  // namespace linetrail
