// The erase rules of the trail, each shown on a small prepared state: one
// animation step at a time on the 320x200 four-colour screen.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "animation/trail_animation.h"
#include "display/display_services.h"
#include "machine_run.h"

namespace linetrail {
namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

std::function<void(DisplayServices&)> g_steps;

void stepping_program() {
    DisplayServices services;
    services.start_up();
    services.set_screen_mode(1, 0);
    g_steps(services);
    platform::exit_to_dos(0);
}

std::unique_ptr<pc::VirtualPc> run_steps(std::function<void(DisplayServices&)> steps) {
    g_steps = std::move(steps);
    pc::VirtualPc::Config config;
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    auto machine = std::make_unique<pc::VirtualPc>(config);
    EXPECT_TRUE(machine->run(&stepping_program).exited);
    return machine;
}

PixelSet lit_pixels(const pc::VirtualPc& machine) {
    PixelSet lit;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (test_support::pixel_index(machine, x, y) != 0) lit.insert({x, y});
        }
    }
    return lit;
}

// A state whose ring is full and whose next step writes slot 1.
AnimationState full_ring_state(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                               std::int16_t colour) {
    AnimationState s{};
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.colour = colour;
    s.slot = 0;
    s.filled = RING_SLOTS;
    s.steps_left = 100;
    return s;
}

TEST(TrailEraseTest, StillEndpointsVanishFromTheHundredAndFiftyFirstStep) {
    // All four velocities 0: every step draws the same line. Up to step 150
    // nothing is erased; from step 151 on each step erases the line it has
    // just drawn, so the line is missing after every step.
    struct Case {
        int steps;
        bool line_shown;
    };
    for (const Case c :
         {Case{1, true}, Case{150, true}, Case{151, false}, Case{152, false}, Case{400, false}}) {
        static AnimationState s;
        s = AnimationState{};
        s.x1 = 10;
        s.y1 = 20;
        s.x2 = 200;
        s.y2 = 120;
        s.colour = 2;
        s.steps_left = 1000;
        const auto machine = run_steps([&c](DisplayServices& services) {
            for (int k = 0; k < c.steps; ++k) animation_step(s, services);
        });
        const PixelSet lit = lit_pixels(*machine);
        if (c.line_shown) {
            // x leads (190 > 100): one pixel per column.
            EXPECT_EQ(lit.size(), 191u) << c.steps << " steps";
            EXPECT_EQ(test_support::pixel_index(*machine, 10, 20), 2);
            EXPECT_EQ(test_support::pixel_index(*machine, 200, 120), 2);
        } else {
            EXPECT_TRUE(lit.empty()) << c.steps << " steps";
        }
        EXPECT_EQ(s.slot, c.steps % 150);
        EXPECT_EQ(s.filled, c.steps < 150 ? c.steps : 150);
    }
}

TEST(TrailEraseTest, ErasingClearsPixelsTheNewLineSharesWithIt) {
    // The oldest line (0,0)-(20,0) is erased after the new line (10,0)-(30,0)
    // is drawn: the eleven shared pixels end in colour 0 and are not redrawn.
    static AnimationState s;
    s = full_ring_state(10, 0, 30, 0, 2);
    s.ring.hist_x1[1] = 0;
    s.ring.hist_y1[1] = 0;
    s.ring.hist_x2[1] = 20;
    s.ring.hist_y2[1] = 0;
    const auto machine = run_steps([](DisplayServices& services) {
        services.draw_line(0, 0, 20, 0, 3);
        animation_step(s, services);
    });
    PixelSet expected;
    for (int x = 21; x <= 30; ++x) expected.insert({x, 0});
    EXPECT_EQ(lit_pixels(*machine), expected);
    EXPECT_EQ(test_support::pixel_index(*machine, 21, 0), 2);
    EXPECT_EQ(s.slot, 1);
    EXPECT_EQ(test_support::recorded_line(s, 1), (test_support::Line{10, 0, 30, 0}));
}

TEST(TrailEraseTest, OldLineIsErasedWithItsEndpointsInTheOrderItWasDrawn) {
    // (0,0)-(2,1) covers (0,0), (1,1), (2,1); the same endpoints the other
    // way round would cover (2,1), (1,0), (0,0) and leave (1,1) lit.
    struct Case {
        test_support::Line old_line;
    };
    for (const Case c :
         {Case{{0, 0, 2, 1}}, Case{{2, 1, 0, 0}}, Case{{100, 50, 103, 51}}, Case{{7, 9, 8, 11}}}) {
        static AnimationState s;
        s = full_ring_state(300, 190, 300, 190, 1);  // the new line: one pixel far away
        s.ring.hist_x1[1] = c.old_line.x1;
        s.ring.hist_y1[1] = c.old_line.y1;
        s.ring.hist_x2[1] = c.old_line.x2;
        s.ring.hist_y2[1] = c.old_line.y2;
        const auto machine = run_steps([&c](DisplayServices& services) {
            services.draw_line(c.old_line.x1, c.old_line.y1, c.old_line.x2, c.old_line.y2, 3);
            animation_step(s, services);
        });
        EXPECT_EQ(lit_pixels(*machine), (PixelSet{{300, 190}}))
            << "old line (" << c.old_line.x1 << "," << c.old_line.y1 << ")-(" << c.old_line.x2 << ","
            << c.old_line.y2 << ")";
    }
}

TEST(TrailEraseTest, CrossingLinesShowTheColourDrawnLast) {
    // A new line crossing the one of the previous step: the crossing pixel
    // takes the new colour, the rest of the old line keeps its own.
    static AnimationState s;
    s = AnimationState{};
    s.x1 = 0;
    s.y1 = 10;
    s.x2 = 20;
    s.y2 = 10;
    s.colour = 1;
    s.steps_left = 10;
    const auto machine = run_steps([](DisplayServices& services) {
        animation_step(s, services);  // (0,10)-(20,10) in colour 1
        s.x1 = 10;
        s.y1 = 0;
        s.x2 = 10;
        s.y2 = 20;
        s.colour = 3;
        animation_step(s, services);  // (10,0)-(10,20) in colour 3
    });
    EXPECT_EQ(test_support::pixel_index(*machine, 10, 10), 3);
    EXPECT_EQ(test_support::pixel_index(*machine, 9, 10), 1);
    EXPECT_EQ(test_support::pixel_index(*machine, 10, 9), 3);
    EXPECT_EQ(lit_pixels(*machine).size(), 21u + 20u);
}

}  // namespace
}  // namespace linetrail
