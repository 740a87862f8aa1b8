/*
 * Drives the whole program on a virtual PC and checks how a run ends: at its step limit, by an Esc
 * the program reads, or by a stop from the host. Each test gives a machine to a ProgramRun with
 * keys listed by step and a step to stop at, 0 for no limit, then looks at the result, the machine
 * and animation_state(). run_to() returns true while the run can still be looked at and false once
 * it is over.
 */
#include "host/program_run/program_run.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "animation/key_test.h"
#include "app/program.h"
#include "state_record.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

constexpr std::uint16_t kEsc = 0x011B;
constexpr std::uint8_t kGraphicsMode = 4;

// Elapsed time is held at 0, so the time the host takes cannot reach the run, and two runs from
// the same start second can be compared.
pc::VirtualPc::Config still_clock(std::uint8_t seconds = 37) {
    pc::VirtualPc::Config config;
    config.start_time = {12, 0, seconds, 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    return config;
}

TEST(ProgramRun, StopsOnceTheNamedKeyTestIsDone) {
    pc::VirtualPc machine(still_clock());
    const auto result = ProgramRun(machine, {}, 300).run_to_end();
    // The limit ends the run from outside: ended is set, but exited stays false because the
    // program did not leave by its own exit.
    EXPECT_TRUE(result.ended);
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(machine.completed_key_tests(), 300u);
}

TEST(ProgramRun, TypesEachKeyJustBeforeItsKeyTest) {
    // Esc at the key test of step 40 ends the program there: that key test
    // reads it, and no other key test follows.
    pc::VirtualPc machine(still_clock());
    const auto result = ProgramRun(machine, {{40, {kEsc, false}}}, 0).run_to_end();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(machine.completed_key_tests(), 40u);
}

TEST(ProgramRun, GivesControlBackAfterTheStepsAskedFor) {
    pc::VirtualPc machine(still_clock());
    ProgramRun run(machine, {{25, {0x1E61, false}}}, 100);
    // These steps all lie below the ring's 150 slots, so filled equals the step itself, 99 after
    // step 99.
    for (const std::uint32_t step : {1u, 10u, 30u, 99u}) {
        EXPECT_TRUE(run.run_to(step));
        EXPECT_EQ(run.steps_done(), step);
        EXPECT_EQ(animation_state().filled, std::min<std::uint32_t>(step, 150));
    }
    // The key typed at step 25 was read there, and only there.
    EXPECT_EQ(animation_state().key_text, kEmptyKeyText);
    EXPECT_TRUE(run.run_to(ProgramRun::kNever));  // to the stop, which the host still sees
    EXPECT_TRUE(run.at_stop());
    EXPECT_EQ(run.steps_done(), 100u);
    // The stop is handed over once, as true with at_stop() set; only the next call reports the
    // end.
    EXPECT_FALSE(run.run_to(ProgramRun::kNever));
    EXPECT_TRUE(run.ended());
    EXPECT_FALSE(run.result().exited);
}

TEST(ProgramRun, AStepThatReadsEscIsSeenBeforeTheShutdown) {
    pc::VirtualPc machine(still_clock());
    ProgramRun run(machine, {{40, {kEsc, false}}}, 0);
    EXPECT_TRUE(run.run_to(40));
    EXPECT_EQ(machine.video_mode(), kGraphicsMode);
    EXPECT_EQ(animation_state().key_text, one_byte_text(ESCAPE_CODE));
    // The shutdown happens inside this call. No 41st key test is made, so the count stays at 40.
    EXPECT_FALSE(run.run_to(41));
    EXPECT_TRUE(run.result().exited);
    EXPECT_EQ(machine.completed_key_tests(), 40u);
    EXPECT_EQ(machine.video_mode(), 3);  // the start's text mode, given back
}

TEST(ProgramRun, TheStopWinsOverAnEscReadAtTheSameStep) {
    pc::VirtualPc machine(still_clock());
    const auto result = ProgramRun(machine, {{40, {kEsc, false}}}, 40).run_to_end();
    // With the limit and the Esc both at step 40, the program does not get to act on the key:
    // there is no exit, and graphics mode stays set.
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(machine.video_mode(), kGraphicsMode);
}

TEST(ProgramRun, AHostsStopEndsTheRunWithItsStatus) {
    pc::VirtualPc machine(still_clock());
    ProgramRun run(machine, {}, 0);
    EXPECT_TRUE(run.run_to(10));
    run.stop(143);
    // A stopped run must not step again: the count stays at 10, and the exit code is the one given
    // to stop().
    EXPECT_FALSE(run.run_to(20));
    EXPECT_EQ(run.result().exit_code, 143);
    EXPECT_FALSE(run.result().exited);
    EXPECT_EQ(machine.completed_key_tests(), 10u);
}

// The same run in batches of any size: the same screen and the same state
// record as in one go, keys and a phase change or two on the way.
struct BatchCase {
    std::string what;
    std::uint32_t batch;
};

class InBatches : public testing::TestWithParam<BatchCase> {};

// Holds copies, so the end of the first run is kept while the second one runs.
struct RunEnd {
    std::array<std::uint8_t, 0x4000> memory;
    AnimationState state;
    std::uint32_t random_state;
};

RunEnd run_in_batches(std::uint32_t batch) {
    pc::VirtualPc machine(still_clock(59));
    // In batches of seven one batch ends exactly at step 700, between the keys of 700 and 701; in
    // batches of 251 both fall inside the third batch, 503 to 753.
    ProgramRun run(machine, {{3, {0x1E61, false}}, {700, {0x3B00, false}}, {701, {0, true}}}, 2000);
    // The step asked for may pass the limit: by sevens, 1995 is followed by 2002, which comes back
    // true at the stop of 2000, and 2009 then returns false and ends the loop.
    for (std::uint32_t step = batch; run.run_to(step); step += batch) {
    }
    return RunEnd{machine.cga().memory(), animation_state(), random_source().random_state};
}

TEST_P(InBatches, MakeTheSameRunAsOneGo) {
    const RunEnd whole = run_in_batches(ProgramRun::kNever);
    const RunEnd batched = run_in_batches(GetParam().batch);
    EXPECT_EQ(batched.memory, whole.memory);
    EXPECT_TRUE(test_support::same_state(batched.state, whole.state));
    EXPECT_EQ(batched.random_state, whole.random_state);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InBatches,
                         testing::Values(BatchCase{"one step", 1}, BatchCase{"seven steps", 7},
                                         BatchCase{"a phase or so", 251}, BatchCase{"most of the run", 1999}),
                         [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
