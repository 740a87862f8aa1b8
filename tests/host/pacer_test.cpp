#include "host/run/pacer.h"

#include <gtest/gtest.h>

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

TEST(Pacer, SleepsUntilRealTimeCatchesUpWithTheSteps) {
    FakeClock clock;
    Pacer pacer(300, clock);
    for (std::uint32_t step = 1; step <= 300; ++step) {
        clock.pass(milliseconds(1));  // each step's own work
        pacer.pace(step);
        EXPECT_EQ(clock.since_start(), nanoseconds(step * 1'000'000'000ll / 300)) << "step " << step;
    }
    // 300 steps a second: one second after the start, having slept 1/300 s
    // less the millisecond of work at every step.
    EXPECT_EQ(clock.since_start(), milliseconds(1000));
    ASSERT_EQ(clock.sleeps.size(), 300u);
    EXPECT_EQ(clock.sleeps[0], nanoseconds(3'333'333 - 1'000'000));
}

TEST(Pacer, DoesNotSleepWhenTheMachineIsBehind) {
    FakeClock clock;
    Pacer pacer(100, clock);
    clock.pass(milliseconds(50));  // five steps' worth of time before the first check
    for (std::uint32_t step = 1; step <= 5; ++step) pacer.pace(step);
    EXPECT_TRUE(clock.sleeps.empty());
    pacer.pace(6);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], milliseconds(10));
}

TEST(Pacer, StartsOverAfterALongStallInsteadOfRacing) {
    FakeClock clock;
    Pacer pacer(100, clock);
    pacer.pace(1);                   // sleeps to 10 ms
    clock.pass(milliseconds(2000));  // the host was stopped for two seconds
    pacer.pace(2);                   // far behind: no sleep, the pace starts here
    const auto stalled_at = clock.since_start();
    clock.sleeps.clear();
    pacer.pace(3);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.since_start() - stalled_at, milliseconds(10));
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
