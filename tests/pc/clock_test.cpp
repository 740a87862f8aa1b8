#include <gtest/gtest.h>

#include "machine_fixture.h"

namespace linetrail::pc {
namespace {

using namespace std::chrono_literals;
using testing::regs;

struct ClockCase {
    const char* name;
    TimeOfDay start;
    std::chrono::nanoseconds elapsed;
    TimeOfDay expected;
};

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTest, AdvancesAndWraps) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(advanced(c.start, c.elapsed), c.expected);
}

TEST_P(ClockTest, Int21Function2CReportsTheVirtualClock) {
    const ClockCase& c = GetParam();
    VirtualPc::Config config;
    config.start_time = c.start;
    const auto elapsed = c.elapsed;
    config.elapsed = [elapsed] { return elapsed; };
    VirtualPc pc(config);
    Registers r = regs(0x2C00, 0xBEEF);
    pc.int21(r);
    EXPECT_EQ(r.cx >> 8, c.expected.hour);
    EXPECT_EQ(r.cx & 0xFF, c.expected.minute);
    EXPECT_EQ(r.dx >> 8, c.expected.second);
    EXPECT_EQ(r.dx & 0xFF, c.expected.hundredths);
    EXPECT_EQ(r.ax, 0x2C00);
    EXPECT_EQ(r.bx, 0xBEEF);
    EXPECT_EQ(pc.time_of_day(), c.expected);
}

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
    config.elapsed = [&now] { return now; };
    VirtualPc pc(config);
    EXPECT_EQ(pc.time_of_day(), (TimeOfDay{8, 0, 0, 0}));
    now = 1500ms;
    EXPECT_EQ(pc.time_of_day(), (TimeOfDay{8, 0, 1, 50}));
}

TEST(DosServices, OtherFunctionsLeaveTheRegisters) {
    VirtualPc pc(testing::frozen_config());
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
