#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "machine_run.h"

namespace linetrail {
namespace {

using test_support::Line;
using test_support::MachineSetup;
using test_support::recorded_line;
using test_support::run_machine;

// Each of the 60 seconds seeds its own run: the first line is the first four
// draws of the source seeded with those seconds, whatever the hour and
// minute, and no two runs start alike.
TEST(SixtyRunsTest, EverySecondStartsItsOwnRun) {
    std::set<std::tuple<int, int, int, int>> first_lines;
    for (int second = 0; second < 60; ++second) {
        RandomSource source;
        seed_random_source(source, static_cast<std::int16_t>(second));
        const std::int16_t x1 = static_cast<std::int16_t>(random_integer(source, 320) - 1);
        const std::int16_t y1 = static_cast<std::int16_t>(random_integer(source, 200) - 1);
        random_integer(source, 11);
        random_integer(source, 11);
        const std::int16_t x2 = static_cast<std::int16_t>(random_integer(source, 320) - 1);
        const std::int16_t y2 = static_cast<std::int16_t>(random_integer(source, 200) - 1);
        for (const pc::TimeOfDay clock : {pc::TimeOfDay{0, 0, static_cast<std::uint8_t>(second), 0},
                                          pc::TimeOfDay{17, 43, static_cast<std::uint8_t>(second), 49}}) {
            MachineSetup setup;
            setup.clock = clock;
            setup.stop_after = 1;
            run_machine(setup);
            EXPECT_EQ(recorded_line(animation_state(), 1), (Line{x1, y1, x2, y2})) << "second " << second;
        }
        first_lines.insert({x1, y1, x2, y2});
    }
    EXPECT_EQ(first_lines.size(), 60u);
}

}  // namespace
}  // namespace linetrail
