/*
 * Checks the arithmetic that places a recording's frames on steps of the run and gives each frame
 * its delay. Two tables of cases drive the parameterized tests: one lists the delays of
 * consecutive frames for a given pace, the other asks which steps carry a frame and which comes
 * next. A last test covers a run with no pace.
 */
#include "host/recording/frame_timing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace linetrail::host {
namespace {

struct DelayCase {
    const char* name;
    std::uint32_t every;
    std::uint32_t steps_per_second;
    // In hundredths of a second: 6 steps at 300 a second are 0.02 s, so 2.
    std::vector<int> delays;  // frames 1, 2, ...
};

class FrameDelays : public testing::TestWithParam<DelayCase> {};

TEST_P(FrameDelays, AddUpToTheRunsOwnPace) {
    const DelayCase& c = GetParam();
    for (std::size_t n = 0; n < c.delays.size(); ++n) {
        // Frames count from 1 while the vector counts from 0, hence n + 1.
        EXPECT_EQ(frame_delay(static_cast<std::uint32_t>(n + 1), c.every, c.steps_per_second), c.delays[n])
            << "frame " << n + 1;
    }
}

// In the 7/300 case the running totals 2.33, 4.67 and 7 round to 2, 5 and 7, and their differences
// are the delays 2, 3, 2. Rounding each frame alone would give 2, 2, 2 and drift.
INSTANTIATE_TEST_SUITE_P(Pace, FrameDelays,
                         testing::Values(DelayCase{"SixStepsAt300Is20ms", 6, 300, {2, 2, 2, 2}},
                                         DelayCase{"SixStepsAt100Is60ms", 6, 100, {6, 6, 6}},
                                         // 7/300 s = 2.33 hundredths: 2, 3, 2 makes 7 after three frames.
                                         DelayCase{"SevenStepsAt300Alternate", 7, 300, {2, 3, 2, 2, 3, 2}},
                                         DelayCase{"OneStepASecond", 1, 1, {100, 100}},
                                         DelayCase{"AThousandStepsAtOneASecond", 1000, 1, {100000}}),
                         [](const testing::TestParamInfo<DelayCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique within the suite.
                             return std::string(info.param.name);
                         });

struct DueCase {
    const char* name;
    std::uint32_t every;
    std::uint32_t step;
    // 0 when no later frame fits in 32 bits.
    std::uint32_t next;  // the step of the next frame after it
    bool due;            // whether `step` itself is a frame's
};

class FrameSteps : public testing::TestWithParam<DueCase> {};

TEST_P(FrameSteps, AreTheMultiplesOfK) {
    const DueCase& c = GetParam();
    const FrameTiming timing(c.every, 300);
    EXPECT_EQ(timing.next_frame_after(c.step), c.next);
    EXPECT_EQ(timing.frame_due(c.step), c.due);
}

// 4294967000 is 1000 * 4294967, so it is due itself, but the next multiple, 4294968000, exceeds
// the 32-bit maximum 4294967295.
INSTANTIATE_TEST_SUITE_P(Steps, FrameSteps,
                         testing::Values(DueCase{"BeforeTheFirstFrame", 6, 0, 6, true},
                                         DueCase{"JustBeforeAFrame", 6, 5, 6, false},
                                         DueCase{"OnAFrameTheNextIsKOn", 6, 12, 18, true},
                                         DueCase{"EveryZeroIsEveryStep", 0, 7, 8, true},
                                         DueCase{"NoFramePastTheLastStep", 1000, 4294967000u, 0, true}),
                         [](const testing::TestParamInfo<DueCase>& info) {
                             return std::string(info.param.name);
                         });

// Without a pace of its own the recording plays back at the watched pace.
TEST(FrameTiming, AnUnpacedRunPlaysBackAtTheWatchedPace) {
    // A pace of 0 steps per second stands for an unpaced run.
    const FrameTiming unpaced(6, 0);
    EXPECT_EQ(unpaced.delay_of(1), frame_delay(1, 6, 300));
    EXPECT_EQ(unpaced.delay_of(1), 2);
}

}  // namespace
}  // namespace linetrail::host
