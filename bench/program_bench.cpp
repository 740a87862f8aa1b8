// How fast the program runs on the virtual PC, against the cost of the line
// drawing it cannot avoid: each step draws one line and, once the trail is
// full, erases one. The whole program should cost at most 1.25 times its
// line drawing alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/program.h"
#include "display/display_services.h"
#include "pc/virtual_pc.h"

namespace linetrail {
namespace {

constexpr std::uint32_t kSteps = 20000;

struct StepLines {
    std::int16_t x1, y1, x2, y2, colour;
};

std::vector<StepLines> g_lines;  // the line each step of the run drew

pc::VirtualPc::Config frozen_clock(std::uint8_t seconds) {
    pc::VirtualPc::Config config;
    config.start_time = pc::TimeOfDay{12, 0, seconds, 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    return config;
}

void enter_program() {
    load_program();
    program_entry();
}

// Runs the program for kSteps steps; with `record`, keeps the line of each.
void run_program(bool record) {
    pc::VirtualPc machine(frozen_clock(37));
    pc::VirtualPc::Hooks hooks;
    hooks.key_test_done = [record](pc::VirtualPc& pc, std::uint32_t step) {
        if (record) {
            const AnimationState& s = animation_state();
            const TrailRing& r = s.ring;
            g_lines.push_back(
                {r.hist_x1[s.slot], r.hist_y1[s.slot], r.hist_x2[s.slot], r.hist_y2[s.slot], s.colour});
        }
        if (step == kSteps) pc.power_off(0);
    };
    machine.set_hooks(hooks);
    machine.run(&enter_program);
}

// The same lines, and the same erases, with nothing else around them.
void draw_recorded_lines() {
    DisplayServices services;
    services.start_up();
    services.set_screen_mode(1, 0);
    for (std::size_t k = 0; k < g_lines.size(); ++k) {
        const StepLines& d = g_lines[k];
        services.draw_line(d.x1, d.y1, d.x2, d.y2, d.colour);
        if (k >= static_cast<std::size_t>(RING_SLOTS)) {
            const StepLines& e = g_lines[k - RING_SLOTS];
            services.draw_line(e.x1, e.y1, e.x2, e.y2, 0);
        }
    }
    platform::exit_to_dos(0);
}

void BM_WholeProgram(benchmark::State& state) {
    for (auto _ : state) run_program(false);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSteps);
    state.SetLabel("items = animation steps");
}
BENCHMARK(BM_WholeProgram)->Unit(benchmark::kMillisecond);

void BM_LineDrawingAlone(benchmark::State& state) {
    if (g_lines.size() != kSteps) {
        g_lines.clear();
        run_program(true);
    }
    for (auto _ : state) {
        pc::VirtualPc machine(frozen_clock(37));
        machine.run(&draw_recorded_lines);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSteps);
    state.SetLabel("items = steps' worth of drawing");
}
BENCHMARK(BM_LineDrawingAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace linetrail

BENCHMARK_MAIN();
