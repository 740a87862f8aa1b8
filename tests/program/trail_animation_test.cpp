#include "animation/trail_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "machine_run.h"
#include "test_name.h"

namespace linetrail {
namespace {

using test_support::Line;
using test_support::MachineSetup;
using test_support::pixel_index;
using test_support::recorded_line;
using test_support::run_machine;

// The run seeded with seconds 00, powered off after `steps` steps.
test_support::MachineRun worked_run(std::uint32_t steps) {
    MachineSetup setup;
    setup.clock = pc::TimeOfDay{9, 41, 0, 0};
    setup.stop_after = steps;
    return run_machine(setup);
}

TEST(WorkedRunTest, StartValuesAndFirstTwoLines) {
    const auto run = worked_run(2);
    EXPECT_FALSE(run.result.exited);
    const AnimationState& s = animation_state();
    EXPECT_EQ(recorded_line(s, 1), (Line{53, 35, 60, 61}));
    EXPECT_EQ(recorded_line(s, 2), (Line{53, 34, 64, 64}));
    EXPECT_EQ(s.dx1, 0);
    EXPECT_EQ(s.dy1, -1);
    EXPECT_EQ(s.dx2, 4);
    EXPECT_EQ(s.dy2, 3);
    EXPECT_EQ(s.colour, 1);
    EXPECT_EQ(s.steps_left, 161 - 2);
    // Slot 0 and the unused element 150 are untouched so far.
    EXPECT_EQ(recorded_line(s, 0), (Line{0, 0, 0, 0}));
    EXPECT_EQ(recorded_line(s, 150), (Line{0, 0, 0, 0}));
}

TEST(WorkedRunTest, BouncesAtTheEdges) {
    const auto run = worked_run(66);
    const AnimationState& s = animation_state();
    // y1 reaches 0 with the move of step 35 and bounces with the move of 36.
    EXPECT_EQ(recorded_line(s, 35).y1, 1);
    EXPECT_EQ(recorded_line(s, 36).y1, 0);
    EXPECT_EQ(recorded_line(s, 37).y1, 0);
    EXPECT_EQ(recorded_line(s, 38).y1, 1);
    // y2 reaches 199 with the move of step 46 and bounces with the move of 47.
    EXPECT_EQ(recorded_line(s, 46).y2, 196);
    EXPECT_EQ(recorded_line(s, 47).y2, 199);
    EXPECT_EQ(recorded_line(s, 48).y2, 199);
    EXPECT_EQ(recorded_line(s, 49).y2, 196);
    // The move of step 65 would take x2 from 316 to 320: it stays at 316.
    EXPECT_EQ(recorded_line(s, 65).x2, 316);
    EXPECT_EQ(recorded_line(s, 66).x2, 316);
    EXPECT_EQ(s.x2, 312);
    EXPECT_EQ(s.dx2, -4);
    EXPECT_EQ(s.dy1, 1);
    EXPECT_EQ(s.dy2, -3);
}

TEST(WorkedRunTest, StepOneHundredFiftyOneErasesStepOne) {
    {
        const auto run = worked_run(150);
        EXPECT_EQ(animation_state().slot, 0);
        EXPECT_EQ(recorded_line(animation_state(), 1), (Line{53, 35, 60, 61}));
        EXPECT_EQ(pixel_index(*run.pc, 53, 35), 1);
        EXPECT_EQ(pixel_index(*run.pc, 60, 61), 1);
    }
    const auto run = worked_run(151);
    const AnimationState& s = animation_state();
    EXPECT_EQ(s.slot, 1);
    EXPECT_EQ(s.filled, 150);
    EXPECT_NE(recorded_line(s, 1), (Line{53, 35, 60, 61}));
    // Erasing writes colour 0 over the old line's pixels, even those that
    // the next line (from (53, 34)) also covered.
    EXPECT_EQ(pixel_index(*run.pc, 53, 35), 0);
    EXPECT_EQ(pixel_index(*run.pc, 60, 61), 0);
}

// The machine powers off once the key test's answer is settled, before the
// program acts on it: a phase end (which only computes) shows when the machine
// stops after the next step.
TEST(WorkedRunTest, PhasesAndColours) {
    struct Expect {
        std::uint32_t steps;
        std::int16_t colour;
        std::int16_t steps_left;
    };
    // Phases of 161, 169 and 222 steps in colours 1, 3, 2, then 1 again.
    for (const Expect e : {Expect{1, 1, 160}, Expect{160, 1, 1}, Expect{161, 1, 0}, Expect{162, 3, 168},
                           Expect{330, 3, 0}, Expect{331, 2, 221}, Expect{551, 2, 1}, Expect{552, 2, 0}}) {
        worked_run(e.steps);
        const AnimationState& s = animation_state();
        EXPECT_EQ(s.colour, e.colour) << "after step " << e.steps;
        EXPECT_EQ(s.steps_left, e.steps_left) << "after step " << e.steps;
    }
    worked_run(553);
    EXPECT_EQ(animation_state().colour, 1);
}

struct Velocities {
    std::int16_t dx1, dy1, dx2, dy2;
    bool operator==(const Velocities&) const = default;
};

Velocities velocities(const AnimationState& s) {
    return Velocities{s.dx1, s.dy1, s.dx2, s.dy2};
}

TEST(WorkedRunTest, PhaseEndsDrawNewVelocities) {
    worked_run(161);
    const AnimationState& s = animation_state();
    EXPECT_EQ(s.x1, 53);
    EXPECT_EQ(s.y1, 125);
    EXPECT_EQ(s.x2, 64);
    EXPECT_EQ(s.y2, 142);
    worked_run(162);
    // The next phase goes on from where the endpoints are, with the
    // velocities drawn after step 161.
    EXPECT_EQ(velocities(s), (Velocities{0, -5, -1, -1}));
    EXPECT_EQ(recorded_line(s, 162 % 150), (Line{53, 125, 64, 142}));
    EXPECT_EQ(s.x1, 53);
    EXPECT_EQ(s.y1, 120);
    EXPECT_EQ(s.x2, 63);
    EXPECT_EQ(s.y2, 141);
    worked_run(331);
    EXPECT_EQ(velocities(s), (Velocities{-1, 1, -1, -1}));
}

TEST(TrailRingTest, SlotAndFillFollowTheStepCount) {
    for (const std::uint32_t k : {1u, 2u, 149u, 150u, 151u, 299u, 300u, 301u, 1000u}) {
        worked_run(k);
        EXPECT_EQ(animation_state().slot, static_cast<std::int16_t>(k % 150)) << "after step " << k;
        EXPECT_EQ(animation_state().filled, static_cast<std::int16_t>(k < 150 ? k : 150))
            << "after step " << k;
        EXPECT_EQ(recorded_line(animation_state(), 150), (Line{0, 0, 0, 0}));
    }
}

TEST(TrailRingTest, OnlyTheRecordedLinesStayLit) {
    // A line covers at most max(|dx|, |dy|) + 1 pixels, so the pixels still
    // lit can be no more than the recorded lines together cover; lines older
    // than the trail left nothing behind.
    const auto run = worked_run(2000);
    const AnimationState& s = animation_state();
    int lit = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) lit += pixel_index(*run.pc, x, y) != 0;
    }
    int covered = 0;
    for (int slot = 0; slot < RING_SLOTS; ++slot) {
        const Line line = recorded_line(s, slot);
        covered += std::max(std::abs(line.x2 - line.x1), std::abs(line.y2 - line.y1)) + 1;
    }
    EXPECT_GT(lit, 0);
    EXPECT_LE(lit, covered);
}

struct MoveCase {
    std::int16_t c, v, bound;
    std::int16_t expect_c, expect_v;
};

class MoveRuleTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveRuleTest, Moves) {
    MoveCase m = GetParam();
    move_coordinate(m.c, m.v, m.bound);
    EXPECT_EQ(m.c, m.expect_c);
    EXPECT_EQ(m.v, m.expect_v);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, MoveRuleTest,
                         ::testing::Values(MoveCase{318, 3, 319, 318, -3},  // would pass the edge: stays
                                           MoveCase{317, 2, 319, 319, 2},   // lands on the edge: no bounce
                                           MoveCase{319, 2, 319, 319, -2},  // then bounces back to it
                                           MoveCase{319, -2, 319, 317, -2}, MoveCase{1, -1, 199, 0, -1},
                                           MoveCase{0, -1, 199, 0, 1}, MoveCase{2, -5, 199, 2, 5},
                                           MoveCase{196, 3, 199, 199, 3}, MoveCase{199, 3, 199, 199, -3},
                                           MoveCase{100, 0, 319, 100, 0}, MoveCase{0, 0, 319, 0, 0},
                                           MoveCase{160, 5, 319, 165, 5}),
                         [](const auto& info) {
                             const MoveCase& m = info.param;
                             return "at_" + test_support::number_name(m.c) + "_by_" +
                                    test_support::number_name(m.v) + "_up_to_" +
                                    test_support::number_name(m.bound);
                         });

}  // namespace
}  // namespace linetrail
