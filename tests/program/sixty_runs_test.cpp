#include <gtest/gtest.h>

#include <array>
#include <set>
#include <tuple>

#include "machine_run.h"
#include "reference_draw.h"

namespace linetrail {
namespace {

using test_support::Line;
using test_support::MachineSetup;
using test_support::next_state;
using test_support::recorded_line;
using test_support::run_machine;
using test_support::single_precision_draw;

// The first line of the run seeded with `second`: the seed puts the seconds
// above the initial state's low byte 5, then the animation's first six draws
// are x1, y1, two velocities, x2, y2.
Line first_line_of(int second) {
    std::uint32_t state = static_cast<std::uint32_t>(second * 256 + 5);
    std::array<std::int16_t, 6> draws{};
    constexpr std::array<std::int16_t, 6> kBounds{320, 200, 11, 11, 320, 200};
    for (std::size_t i = 0; i < kBounds.size(); ++i) {
        state = next_state(state);
        draws[i] = single_precision_draw(state, kBounds[i]);
    }
    return Line{static_cast<std::int16_t>(draws[0] - 1), static_cast<std::int16_t>(draws[1] - 1),
                static_cast<std::int16_t>(draws[4] - 1), static_cast<std::int16_t>(draws[5] - 1)};
}

// Worked by hand: seconds 00 draw 54, 36, 6, 5, 61, 62 and seconds 59
// draw 268, 31, 8, 11, 26, 75.
TEST(SixtyRunsTest, TheReckonedFirstLinesAgreeWithTheWorkedOnes) {
    EXPECT_EQ(first_line_of(0), (Line{53, 35, 60, 61}));
    EXPECT_EQ(first_line_of(59), (Line{267, 30, 25, 74}));
}

// Each of the 60 seconds seeds its own run: the first line is the first four
// draws of the source seeded with those seconds, whatever the hour and
// minute, and no two runs start alike.
TEST(SixtyRunsTest, EverySecondStartsItsOwnRun) {
    std::set<std::tuple<int, int, int, int>> first_lines;
    for (int second = 0; second < 60; ++second) {
        const Line expected = first_line_of(second);
        for (const pc::TimeOfDay clock : {pc::TimeOfDay{0, 0, static_cast<std::uint8_t>(second), 0},
                                          pc::TimeOfDay{17, 43, static_cast<std::uint8_t>(second), 49}}) {
            MachineSetup setup;
            setup.clock = clock;
            setup.stop_after = 1;
            run_machine(setup);
            EXPECT_EQ(recorded_line(animation_state(), 1), expected) << "second " << second;
        }
        first_lines.insert({expected.x1, expected.y1, expected.x2, expected.y2});
    }
    EXPECT_EQ(first_lines.size(), 60u);
}

}  // namespace
}  // namespace linetrail
