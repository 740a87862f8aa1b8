// How fast the program runs on the virtual PC, against the cost of the line
// drawing it cannot avoid: each step draws one line and, once the trail is
// full, erases one. Three cases over the same 20,000 steps of run 37:
//
//  - the whole program on the virtual PC, start-up included;
//  - the same lines drawn by the program's own line service on the machine,
//    with nothing else around them;
//  - the bare drawing: the same lines drawn by a plain Bresenham straight into
//    a packed 16 KiB array, with no seam and no machine. Its memory must come
//    out byte for byte as the program's does.
//
// The goal is the whole program within 1.10 times the bare drawing. After the
// benchmarks, the ratios of the medians of interleaved repetitions are printed.
// `--once=whole` or `--once=bare` runs one case once and nothing else, for
// counting instructions (bench/count-instructions).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "display/display_services.h"
#include "host/program_run/program_run.h"
#include "pc/virtual_pc.h"

namespace linetrail {
namespace {

constexpr std::uint32_t kSteps = 20000;

struct StepLine {
    std::int16_t x1, y1, x2, y2, colour;
};

pc::VirtualPc::Config frozen_clock(std::uint8_t seconds) {
    pc::VirtualPc::Config config;
    config.start_time = pc::TimeOfDay{12, 0, seconds, 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    return config;
}

using Vram = std::array<std::uint8_t, 0x4000>;

// The whole program for kSteps steps in one batch, as a headless run with
// --stop-after runs them.
Vram run_whole_program() {
    pc::VirtualPc machine(frozen_clock(37));
    host::ProgramRun(machine, {}, kSteps).run_to_end();
    return machine.cga().memory();
}

// The line each step drew, in the colour it drew it in: at the end of a key
// test the step's line is in its ring slot and the colour is still the step's.
const std::vector<StepLine>& recorded_lines() {
    static const std::vector<StepLine> lines = [] {
        std::vector<StepLine> recorded;
        pc::VirtualPc machine(frozen_clock(37));
        host::ProgramRun run(machine, {}, kSteps);
        for (std::uint32_t step = 1; run.run_to(step); ++step) {
            const AnimationState& s = animation_state();
            const TrailRing& r = s.ring;
            recorded.push_back(
                {r.hist_x1[s.slot], r.hist_y1[s.slot], r.hist_x2[s.slot], r.hist_y2[s.slot], s.colour});
        }
        return recorded;
    }();
    return lines;
}

// The same lines, and the same erases, through the program's line service.
void draw_recorded_lines() {
    const std::vector<StepLine>& lines = recorded_lines();
    DisplayServices services;
    services.start_up();
    services.set_screen_mode(1, 0);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const StepLine& d = lines[k];
        services.draw_line(d.x1, d.y1, d.x2, d.y2, d.colour);
        if (k >= static_cast<std::size_t>(RING_SLOTS)) {
            const StepLine& e = lines[k - RING_SLOTS];
            services.draw_line(e.x1, e.y1, e.x2, e.y2, 0);
        }
    }
    platform::exit_to_dos(0);
}

Vram run_line_service() {
    recorded_lines();  // made before, on a machine of its own
    pc::VirtualPc machine(frozen_clock(37));
    machine.run(&draw_recorded_lines);
    return machine.cga().memory();
}

// A plain Bresenham into a packed 320x200 four-colour frame: even rows from
// 0, odd rows from 8 KiB, four pixels a byte with the leftmost in bits 7-6.
// The leading axis is the longer one (y on a tie) and the error starts at
// half its length, which is what makes the path the program's.
void bare_line(std::uint8_t* vram, int x, int y, int x2, int y2, unsigned colour) {
    const int dx = std::abs(x2 - x);
    const int dy = std::abs(y2 - y);
    const int sx = x2 > x ? 1 : (x2 < x ? -1 : 0);
    const int sy = y2 > y ? 1 : (y2 < y ? -1 : 0);
    const auto plot = [vram, colour](int px, int py) {
        std::uint8_t& byte = vram[(py >> 1) * 80 + (py & 1) * 0x2000 + (px >> 2)];
        const unsigned shift = static_cast<unsigned>(3 - (px & 3)) * 2;
        byte = static_cast<std::uint8_t>((byte & ~(3u << shift)) | (colour << shift));
    };
    if (dx > dy) {
        int error = dx / 2;
        for (int i = 0; i <= dx; ++i) {
            plot(x, y);
            error += dy;
            if (error >= dx) {
                error -= dx;
                y += sy;
            }
            x += sx;
        }
    } else {
        int error = dy / 2;
        for (int i = 0; i <= dy; ++i) {
            plot(x, y);
            error += dx;
            if (error >= dy) {
                error -= dy;
                x += sx;
            }
            y += sy;
        }
    }
}

Vram run_bare_drawing() {
    const std::vector<StepLine>& lines = recorded_lines();
    Vram vram{};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const StepLine& d = lines[k];
        bare_line(vram.data(), d.x1, d.y1, d.x2, d.y2, static_cast<unsigned>(d.colour));
        if (k >= static_cast<std::size_t>(RING_SLOTS)) {
            const StepLine& e = lines[k - RING_SLOTS];
            bare_line(vram.data(), e.x1, e.y1, e.x2, e.y2, 0);
        }
    }
    return vram;
}

// The three must leave the same screen, or the comparison means nothing.
void check_same_memory() {
    const Vram whole = run_whole_program();
    if (run_line_service() != whole || run_bare_drawing() != whole) {
        std::fprintf(stderr, "linetrail_bench: the three cases left different video memory\n");
        std::exit(1);
    }
}

void BM_WholeProgram(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(run_whole_program());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSteps);
    state.SetLabel("items = animation steps");
}
BENCHMARK(BM_WholeProgram)->Unit(benchmark::kMillisecond);

void BM_LineService(benchmark::State& state) {
    recorded_lines();
    for (auto _ : state) benchmark::DoNotOptimize(run_line_service());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSteps);
    state.SetLabel("items = steps' worth of drawing");
}
BENCHMARK(BM_LineService)->Unit(benchmark::kMillisecond);

void BM_BareDrawing(benchmark::State& state) {
    recorded_lines();
    for (auto _ : state) benchmark::DoNotOptimize(run_bare_drawing());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSteps);
    state.SetLabel("items = steps' worth of drawing");
}
BENCHMARK(BM_BareDrawing)->Unit(benchmark::kMillisecond);

// Keeps each case's median real time per iteration, for the ratios.
class MedianCollector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace
}  // namespace linetrail

// Kept out of line under plain names, so that callgrind can count each alone.
extern "C" __attribute__((noinline)) void linetrail_bench_whole_program() {
    benchmark::DoNotOptimize(linetrail::run_whole_program());
}
extern "C" __attribute__((noinline)) void linetrail_bench_bare_drawing() {
    benchmark::DoNotOptimize(linetrail::run_bare_drawing());
}

int main(int argc, char** argv) {
    linetrail::check_same_memory();
    if (argc == 2 && std::strcmp(argv[1], "--once=whole") == 0) {
        linetrail_bench_whole_program();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--once=bare") == 0) {
        linetrail_bench_bare_drawing();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    linetrail::MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& m = reporter.medians;
    const auto whole = m.find("BM_WholeProgram");
    const auto bare = m.find("BM_BareDrawing");
    if (whole != m.end() && bare != m.end() && bare->second > 0) {
        std::printf("\nwhole program / bare drawing (median wall clock): %.3f\n",
                    whole->second / bare->second);
        const auto service = m.find("BM_LineService");
        if (service != m.end() && service->second > 0) {
            std::printf("line service / bare drawing (median wall clock): %.3f\n",
                        service->second / bare->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
