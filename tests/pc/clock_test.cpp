/*
 * Checks how a VirtualPc tells the time of day, from the arithmetic of advanced() up to the
 * registers that INT 21h function 2Ch fills. A machine can take its time from two sources. With an
 * elapsed function in its Config it follows whatever that function returns, and without one it
 * follows the count of completed key tests divided by steps_per_second. In both cases the result
 * is added to start_time and wraps at midnight.
 */
#include <gtest/gtest.h>

#include <thread>

#include "machine_fixture.h"

namespace linetrail::pc {
namespace {

using namespace std::chrono_literals;
using testing::regs;

struct ClockCase {
    const char* name;
    TimeOfDay start;
    // May be negative or longer than a day; the cases include both.
    std::chrono::nanoseconds elapsed;
    TimeOfDay expected;
};

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTest, AdvancesAndWraps) {
    const ClockCase& c = GetParam();
    // Time below a whole hundredth is dropped, so 9,999,999 ns changes nothing. 70 ms is 7
    // hundredths, and 95 + 7 = 102 leaves 2 and carries through seconds and minutes to
    // 10:00:00.02.
    EXPECT_EQ(advanced(c.start, c.elapsed), c.expected);
}

TEST_P(ClockTest, Int21Function2CReportsTheVirtualClock) {
    const ClockCase& c = GetParam();
    VirtualPc::Config config;
    config.start_time = c.start;
    // The closure holds its own copy, so it does not depend on the reference c.
    const auto elapsed = c.elapsed;
    config.elapsed = [elapsed] { return elapsed; };
    VirtualPc pc(config);
    // BEEFh is a marker that shows the call leaves BX alone.
    Registers r = regs(0x2C00, 0xBEEF);
    pc.int21(r);
    // The time comes back packed in bytes: CH hour, CL minute, DH second, DL hundredths. For
    // 13:30:00.00 that is CX = 0D1Eh and DX = 0.
    EXPECT_EQ(r.cx >> 8, c.expected.hour);
    EXPECT_EQ(r.cx & 0xFF, c.expected.minute);
    EXPECT_EQ(r.dx >> 8, c.expected.second);
    EXPECT_EQ(r.dx & 0xFF, c.expected.hundredths);
    EXPECT_EQ(r.ax, 0x2C00);
    EXPECT_EQ(r.bx, 0xBEEF);
    EXPECT_EQ(pc.time_of_day(), c.expected);
}

// Whole days vanish, so 48 h + 90 min moves noon to 13:30, and a negative duration counts as no
// time at all.
INSTANTIATE_TEST_SUITE_P(
    Times, ClockTest,
    ::testing::Values(ClockCase{"frozen", {9, 41, 37, 12}, 0ns, {9, 41, 37, 12}},
                      ClockCase{"below_a_hundredth", {9, 41, 37, 12}, 9'999'999ns, {9, 41, 37, 12}},
                      ClockCase{"carry_to_hours", {9, 59, 59, 95}, 70ms, {10, 0, 0, 2}},
                      ClockCase{"midnight", {23, 59, 59, 99}, 10ms, {0, 0, 0, 0}},
                      ClockCase{"days_later", {12, 0, 0, 0}, 48h + 90min, {13, 30, 0, 0}},
                      ClockCase{"backwards_is_none", {12, 0, 0, 0}, -5s, {12, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, RunsWithTheElapsedFunction) {
    std::chrono::nanoseconds now = 0ns;
    VirtualPc::Config config;
    config.start_time = TimeOfDay{8, 0, 0, 0};
    // Captured by reference, so assigning to now moves the clock. now must outlive pc, which its
    // earlier declaration ensures.
    config.elapsed = [&now] { return now; };
    VirtualPc pc(config);
    EXPECT_EQ(pc.time_of_day(), (TimeOfDay{8, 0, 0, 0}));
    // 150 hundredths: one second and 50 hundredths.
    now = 1500ms;
    EXPECT_EQ(pc.time_of_day(), (TimeOfDay{8, 0, 1, 50}));
}

// The machine's own time: finished key tests at the machine's rate, from
// the start time given at power-on. Worked by hand: at 300 steps a second
// three steps are one hundredth.
struct EmulatedCase {
    const char* name;
    TimeOfDay start;
    // Zero selects the default rate, which the cases show to be 300.
    std::uint32_t steps_per_second;
    std::uint32_t key_tests;
    TimeOfDay expected;
};

class EmulatedClockTest : public ::testing::TestWithParam<EmulatedCase> {};

void finish_key_tests(VirtualPc& pc, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        Registers r = regs(0x0100);  // a status check with no key waiting ends its key test at once
        pc.int16(r);
    }
}

TEST_P(EmulatedClockTest, RunsWithTheMachinesSteps) {
    const EmulatedCase& c = GetParam();
    VirtualPc::Config config;
    config.start_time = c.start;
    config.steps_per_second = c.steps_per_second;
    VirtualPc pc(config);
    finish_key_tests(pc, c.key_tests);
    // Checked first, because the time below means nothing if the number of steps is wrong.
    ASSERT_EQ(pc.completed_key_tests(), c.key_tests);
    EXPECT_EQ(pc.time_of_day(), c.expected);
}

// At one step a second, 75 steps are 1 min 15 s. At a million a second, 9,999 steps are 9.999 ms,
// just short of a hundredth.
INSTANTIATE_TEST_SUITE_P(
    Steps, EmulatedClockTest,
    ::testing::Values(
        EmulatedCase{"power_on_reads_the_start", {23, 59, 59, 49}, 0, 0, {23, 59, 59, 49}},
        EmulatedCase{"two_steps_stay_in_the_hundredth", {23, 59, 59, 49}, 0, 2, {23, 59, 59, 49}},
        EmulatedCase{"three_steps_are_a_hundredth_by_default", {23, 59, 59, 49}, 0, 3, {23, 59, 59, 50}},
        EmulatedCase{"three_hundred_is_the_default", {23, 59, 59, 49}, 300, 3, {23, 59, 59, 50}},
        EmulatedCase{"a_step_a_second", {12, 0, 0, 0}, 1, 75, {12, 1, 15, 0}},
        EmulatedCase{"fast_speed_rounds_down", {12, 0, 0, 0}, 1'000'000, 9'999, {12, 0, 0, 0}},
        EmulatedCase{"past_midnight", {23, 59, 59, 99}, 100, 1, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A machine preempted before it reads its clock still reads its start time:
// the host's time going by moves nothing.
TEST(EmulatedClock, StandsStillWhileTheHostsTimeGoesBy) {
    for (const TimeOfDay start : {TimeOfDay{23, 59, 59, 49}, TimeOfDay{23, 59, 59, 50}}) {
        // With no elapsed function set, the clock can move only by key tests, and none are made
        // here.
        VirtualPc::Config config;
        config.start_time = start;
        VirtualPc pc(config);
        const auto power_on = std::chrono::steady_clock::now();
        // Well past the next hundredth and the next rounding edge of the host's clock.
        while (std::chrono::steady_clock::now() - power_on < 30ms) std::this_thread::sleep_for(1ms);
        EXPECT_EQ(pc.time_of_day(), start);
        Registers r = regs(0x2C00);
        pc.int21(r);
        // DH is 59 and DL the hundredths, so the first start reads 3B31h.
        EXPECT_EQ(r.dx, (59 << 8 | start.hundredths));
    }
}

TEST(DosServices, OtherFunctionsLeaveTheRegisters) {
    VirtualPc pc(testing::frozen_config());
    // Distinct values in BX, CX and DX would reveal a swap as well as a change.
    for (const std::uint16_t ax : {0x0900, 0x2A00, 0x3000, 0x4B00}) {
        Registers r = regs(ax, 1, 2, 3);
        pc.int21(r);
        EXPECT_EQ(r.ax, ax);
        EXPECT_EQ(r.bx, 1);
        EXPECT_EQ(r.cx, 2);
        EXPECT_EQ(r.dx, 3);
    }
}

}  // namespace
}  // namespace linetrail::pc
