#include "host/program_run/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace linetrail::host {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Real time that moves only when told to: by a sleep, or by the work a test
// says a step took.
class FakeClock final : public PacerClock {
  public:
    time_point now() override { return now_; }
    void sleep_until(time_point when) override {
        sleeps.push_back(when - now_);
        if (when > now_) now_ = when;
    }
    void pass(nanoseconds time) { now_ += time; }
    nanoseconds since_start() const { return now_ - time_point{}; }

    std::vector<nanoseconds> sleeps;

  private:
    time_point now_{};
};

// The start of display frame k, k/60 s after the start, in whole nanoseconds.
nanoseconds frame_start(std::int64_t k) {
    return nanoseconds(k * 1'000'000'000 / 60);
}

TEST(Pacer, SleepsOnceADisplayFrameUntilRealTimeCatchesUpWithTheSteps) {
    FakeClock clock;
    Pacer pacer(300, clock);
    for (std::uint32_t step = 1; step <= 300; ++step) {
        clock.pass(milliseconds(1));  // each step's own work
        pacer.pace(step);
        // Step n is due n/300 s after the start and runs as the frame that
        // holds that time begins, or at once when the work has taken longer.
        const nanoseconds due(step * 1'000'000'000ll / 300);
        const nanoseconds frame = frame_start(due.count() * 60 / 1'000'000'000);
        EXPECT_GE(clock.since_start(), frame) << "step " << step;
        EXPECT_LE(clock.since_start(), std::max(frame, due) + milliseconds(5)) << "step " << step;
    }
    // Five steps a frame, each a millisecond of work: one sleep a frame,
    // and the 300th step runs a second after the start. The first sleep is
    // at the sixth step, the first of the second frame, after six steps' work.
    EXPECT_EQ(clock.since_start(), milliseconds(1000));
    ASSERT_EQ(clock.sleeps.size(), 60u);
    EXPECT_EQ(clock.sleeps[0], frame_start(1) - milliseconds(6));
}

// The schedule over `seconds` at `steps_per_second`, each step taking
// `step_time`: when each step ran, and how often the pacer slept.
struct Schedule {
    std::vector<nanoseconds> step_ran_at;
    std::size_t sleeps = 0;
    int frames = 0;
};

Schedule schedule(std::uint32_t steps_per_second, nanoseconds step_time, int seconds) {
    FakeClock clock;
    Pacer pacer(steps_per_second, clock);
    Schedule result;
    const auto steps = static_cast<std::uint32_t>(steps_per_second) * static_cast<std::uint32_t>(seconds);
    for (std::uint32_t step = 1; step <= steps; ++step) {
        clock.pass(step_time);
        if (pacer.pace(step)) ++result.frames;
        result.step_ran_at.push_back(clock.since_start());
    }
    result.sleeps = clock.sleeps.size();
    return result;
}

struct PaceCase {
    const char* name;
    std::uint32_t steps_per_second;
    nanoseconds step_time;
};

class PacerSchedule : public testing::TestWithParam<PaceCase> {};

// Above the frame rate: no step runs before its frame starts nor after its
// own time, at most one sleep a frame, and the last step of each second runs
// exactly on that second, so the average pace is the speed asked for.
TEST_P(PacerSchedule, AboveTheFrameRateOneSleepAFrameAndTheAverageExact) {
    const PaceCase& c = GetParam();
    const Schedule run = schedule(c.steps_per_second, c.step_time, 10);
    ASSERT_EQ(run.step_ran_at.size(), c.steps_per_second * 10u);
    for (std::size_t i = 0; i < run.step_ran_at.size(); ++i) {
        const auto step = static_cast<std::int64_t>(i + 1);
        const nanoseconds due(step * 1'000'000'000 / c.steps_per_second);
        const nanoseconds frame = frame_start(due.count() * 60 / 1'000'000'000);
        ASSERT_GE(run.step_ran_at[i], frame) << "step " << step;
        ASSERT_LE(run.step_ran_at[i], std::max(due, frame + c.step_time * (c.steps_per_second / 60 + 1)))
            << "step " << step;
    }
    EXPECT_LE(run.sleeps, 600u);
    EXPECT_GE(run.sleeps, 590u);
    EXPECT_EQ(run.step_ran_at.back(), std::chrono::seconds(10));
    EXPECT_NEAR(run.frames, 600, 2);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PacerSchedule,
                         testing::Values(PaceCase{"WatchedPace", 300, nanoseconds(20'000)},
                                         PaceCase{"NotAMultipleOfTheFrameRate", 97, nanoseconds(0)},
                                         PaceCase{"ThousandsAFrame", 200'000, nanoseconds(50)},
                                         PaceCase{"JustAboveTheFrameRate", 61, nanoseconds(1000)}),
                         [](const testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

TEST(Pacer, AtOrBelowTheFrameRateEveryStepKeepsItsOwnTime) {
    for (const std::uint32_t steps_per_second : {1u, 10u, 45u, 60u}) {
        SCOPED_TRACE(testing::Message() << steps_per_second << " steps/s");
        const Schedule run = schedule(steps_per_second, nanoseconds(100'000), 3);
        for (std::size_t i = 0; i < run.step_ran_at.size(); ++i) {
            const auto step = static_cast<std::int64_t>(i + 1);
            ASSERT_EQ(run.step_ran_at[i], nanoseconds(step * 1'000'000'000 / steps_per_second))
                << "step " << step;
        }
        EXPECT_EQ(run.sleeps, run.step_ran_at.size());
        EXPECT_EQ(run.frames, static_cast<int>(run.step_ran_at.size()));
    }
}

TEST(Pacer, DoesNotSleepWhenTheMachineIsBehind) {
    FakeClock clock;
    Pacer pacer(100, clock);
    clock.pass(milliseconds(50));  // five steps' worth of time before the first check
    // Step 6 is due at 60 ms, in the frame that began at 50 ms: no sleep yet.
    for (std::uint32_t step = 1; step <= 6; ++step) pacer.pace(step);
    EXPECT_TRUE(clock.sleeps.empty());
    // Step 7, due at 70 ms, waits for its frame.
    pacer.pace(7);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], frame_start(4) - milliseconds(50));
}

TEST(Pacer, StartsOverAfterALongStallInsteadOfRacing) {
    FakeClock clock;
    Pacer pacer(100, clock);
    pacer.pace(1);                   // due in the first frame
    clock.pass(milliseconds(2000));  // the host was stopped for two seconds
    pacer.pace(2);                   // far behind: no sleep, the pace starts here
    const auto stalled_at = clock.since_start();
    clock.sleeps.clear();
    pacer.pace(3);  // 10 ms after the new start: its first frame
    pacer.pace(4);  // 20 ms: the next frame's, waited for
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.since_start() - stalled_at, frame_start(1));
}

// A pause shorter than the lag it would start over after: the steps go on
// at their pace from where the run stood, not in a rush to make up the
// pause.
TEST(Pacer, StartedOverAfterAPauseGoesOnAtItsPaceFromThen) {
    FakeClock clock;
    Pacer pacer(60, clock);
    for (std::uint32_t step = 1; step <= 6; ++step) pacer.pace(step);
    EXPECT_EQ(clock.since_start(), milliseconds(100));
    clock.pass(milliseconds(200));  // paused, under Pacer::kLargestLag
    pacer.start_over();
    const auto resumed_at = clock.since_start();
    // Step 7 is due at once; each after it a sixtieth of a second later.
    EXPECT_TRUE(pacer.may_run(7));
    pacer.pace(7);
    EXPECT_EQ(clock.since_start(), resumed_at);
    EXPECT_FALSE(pacer.may_run(8));
    pacer.pace(8);
    EXPECT_EQ(clock.since_start() - resumed_at, nanoseconds(1'000'000'000 / 60));
}

TEST(Pacer, AtMaxNeverSleeps) {
    FakeClock clock;
    Pacer pacer(0, clock);
    for (std::uint32_t step = 1; step <= 100'000; ++step) {
        clock.pass(nanoseconds(1000));
        pacer.pace(step);
    }
    EXPECT_TRUE(clock.sleeps.empty());
}

// Frames due over `seconds` of real time when each step takes `step_time`.
int frames_due(std::uint32_t steps_per_second, nanoseconds step_time, int seconds) {
    FakeClock clock;
    Pacer pacer(steps_per_second, clock);
    int frames = 0;
    for (std::uint32_t step = 1; clock.since_start() < std::chrono::seconds(seconds); ++step) {
        clock.pass(step_time);
        if (pacer.pace(step)) ++frames;
    }
    return frames;
}

TEST(Pacer, AFrameIsDueAboutSixtyTimesASecondAtAnySpeed) {
    struct Case {
        std::uint32_t steps_per_second;
        nanoseconds step_time;
    };
    const Case cases[] = {
        {0, nanoseconds(2000)},      // max, a fast machine
        {0, milliseconds(7)},        // max, a machine slower than the frame rate
        {300, nanoseconds(50'000)},  // the watched pace
        {60, nanoseconds(0)},       {1000, nanoseconds(10'000)},
        {10, nanoseconds(0)},  // slower than the frame rate: a frame at every step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.steps_per_second << " steps/s, " << c.step_time.count() << " ns/step");
        const int frames = frames_due(c.steps_per_second, c.step_time, 10);
        const int expected = c.steps_per_second == 10 ? 100 : 600;
        EXPECT_NEAR(frames, expected, expected / 50 + 2);
    }
}

TEST(Pacer, TheFirstStepShowsAFrame) {
    FakeClock clock;
    Pacer pacer(0, clock);
    EXPECT_TRUE(pacer.pace(1));
    EXPECT_FALSE(pacer.pace(2));
    clock.pass(Pacer::kFramePeriod);
    EXPECT_TRUE(pacer.pace(3));
}

}  // namespace
}  // namespace linetrail::host
