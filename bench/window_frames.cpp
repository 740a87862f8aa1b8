// What a paced window's frames cost besides putting them: bringing the
// monitor's picture up to date and drawing what changed into 960x720
// pixels (and into 1024x768), a frame every five steps as at the default speed, over the
// program's own run (its steps are a small part of it; BM_StepsAlone says
// how small); and the same in the whole and crt looks, which draw what
// changed as the sharp one does. bench/cpu-share measures the whole front
// ends.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/picture/monitor_picture.h"
#include "host/picture/picture_drawer.h"
#include "host/program_run/program_run.h"

namespace {

using namespace linetrail;

constexpr std::uint32_t kSteps = 3000;
constexpr std::uint32_t kStepsAFrame = 5;

void run_frames(benchmark::State& state, bool draw, int width = 960, int height = 720,
                host::Look look = host::Look::sharp) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const host::WindowPixels window{pixels.data(), width, height, width, 0};
    const host::PictureRect place = host::picture_place({width, height}, 0, false);
    for (auto _ : state) {
        pc::VirtualPc machine(pc::VirtualPc::Config{});
        host::MonitorPicture picture;
        host::PictureDrawer drawer;
        drawer.set_look(look);
        bool first = true;
        host::ProgramRun run(machine, {}, kSteps);
        for (std::uint32_t step = 1; run.run_to(step); step += kStepsAFrame) {
            if (draw) {
                picture.update(machine, false);
                benchmark::DoNotOptimize(drawer.draw(picture, first, place, window).size());
                first = false;
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    // Frames a second, one core: 60 of them take 60 / this of it.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * (kSteps / kStepsAFrame));
}

void BM_WindowFrames(benchmark::State& state) {
    run_frames(state, true);
}
BENCHMARK(BM_WindowFrames)->Unit(benchmark::kMillisecond);

// A screen of 1024x768, as the screensaver draws on one: 3.2 times over,
// some pixels three window pixels wide and some four.
void BM_WindowFramesNoWholeMultiple(benchmark::State& state) {
    run_frames(state, true, 1024, 768);
}
BENCHMARK(BM_WindowFramesNoWholeMultiple)->Unit(benchmark::kMillisecond);

void BM_WindowFramesWhole(benchmark::State& state) {
    run_frames(state, true, 960, 720, host::Look::whole);
}
BENCHMARK(BM_WindowFramesWhole)->Unit(benchmark::kMillisecond);

void BM_WindowFramesCrt(benchmark::State& state) {
    run_frames(state, true, 960, 720, host::Look::crt);
}
BENCHMARK(BM_WindowFramesCrt)->Unit(benchmark::kMillisecond);

void BM_WindowFramesCrtNoWholeMultiple(benchmark::State& state) {
    run_frames(state, true, 1024, 768, host::Look::crt);
}
BENCHMARK(BM_WindowFramesCrtNoWholeMultiple)->Unit(benchmark::kMillisecond);

// A whole frame drawn afresh in each look, as after a resize or F9, at
// 960x720: the cost the changed pieces spare.
void whole_frame(benchmark::State& state, host::Look look) {
    pc::VirtualPc machine(pc::VirtualPc::Config{});
    host::ProgramRun run(machine, {}, 600);
    run.run_to(600);
    host::MonitorPicture picture;
    picture.update(machine, false);
    std::vector<std::uint32_t> pixels(960 * 720);
    const host::WindowPixels window{pixels.data(), 960, 720, 960, 0};
    const host::PictureRect place = host::picture_place({960, 720}, 0, false);
    host::PictureDrawer drawer;
    drawer.set_look(look);
    for (auto _ : state) benchmark::DoNotOptimize(drawer.draw(picture, true, place, window).size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_WholeFrameSharp(benchmark::State& state) {
    whole_frame(state, host::Look::sharp);
}
BENCHMARK(BM_WholeFrameSharp)->Unit(benchmark::kMicrosecond);

void BM_WholeFrameCrt(benchmark::State& state) {
    whole_frame(state, host::Look::crt);
}
BENCHMARK(BM_WholeFrameCrt)->Unit(benchmark::kMicrosecond);

void BM_StepsAlone(benchmark::State& state) {
    run_frames(state, false);
}
BENCHMARK(BM_StepsAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
