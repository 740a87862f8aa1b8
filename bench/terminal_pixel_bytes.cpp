// The bytes of the terminal's pixels, without a terminal: run 37 at the
// watched pace (300 steps a second, a frame every fifth step, 60 frames a
// second) for SECONDS, each frame drawn by the front end's painter at 320x200
// (and at SCALE times that when given) through the kitty graphics protocol,
// sixel overlays and sixel in whole cells (mlterm's), against the same
// frames sent whole each time. Also how long a frame takes to make.
//
// Usage: terminal_pixel_bytes [SECONDS [SCALE]]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/frontends/terminal/pixel_painter.h"
#include "host/picture/monitor_picture.h"
#include "host/program_run/program_run.h"
#include "pc/virtual_pc.h"

namespace {

using namespace linetrail;

struct Way {
    const char* name;
    host::PixelProtocol protocol;
    host::SixelUpdates updates;
    bool whole_each_frame;
};

void measure(const Way& way, int seconds, int scale) {
    constexpr int kStepsPerSecond = 300;
    constexpr int kStepsPerFrame = 5;
    const auto steps = static_cast<std::uint32_t>(seconds * kStepsPerSecond);
    pc::VirtualPc::Config config;
    config.start_time = pc::TimeOfDay{12, 0, 37, 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    pc::VirtualPc machine(config);
    host::ProgramRun run(machine, {}, steps);
    // Cells of 10x20 pixels, the picture at the grid's corner.
    const host::PixelPlacement place{
        scale, scale, 320 * scale, 200 * scale, 10, 20, 0, 0, (200 * scale + 19) / 20};
    host::PixelPainter painter(way.protocol, way.updates);
    host::MonitorPicture picture;
    std::string out;
    std::uint64_t bytes = 0;
    std::uint64_t frames = 0;
    std::chrono::steady_clock::duration time{};
    for (std::uint32_t step = kStepsPerFrame; run.run_to(step); step += kStepsPerFrame) {
        out.clear();
        const auto start = std::chrono::steady_clock::now();
        picture.update(machine, false);
        painter.draw(picture, place, frames == 0 || way.whole_each_frame, out);
        const auto done = std::chrono::steady_clock::now();
        // The first frame is whole in every way; it is left out.
        if (frames > 0) {
            bytes += out.size();
            time += done - start;
        }
        ++frames;
    }
    const double per_frame = static_cast<double>(bytes) / static_cast<double>(frames - 1);
    std::printf("%-22s %8.0f bytes a frame %8.1f kB/s %8.1f us a frame\n", way.name, per_frame,
                per_frame * kStepsPerSecond / kStepsPerFrame / 1000.0,
                std::chrono::duration<double, std::micro>(time).count() / static_cast<double>(frames - 1));
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int scale = argc > 2 ? std::atoi(argv[2]) : 1;
    std::printf("run 37, %d s, the picture at %dx%d\n", seconds, 320 * scale, 200 * scale);
    const Way ways[] = {
        {"kitty", host::PixelProtocol::kitty, host::SixelUpdates::overlay, false},
        {"kitty, whole frames", host::PixelProtocol::kitty, host::SixelUpdates::overlay, true},
        {"sixel overlays", host::PixelProtocol::sixel, host::SixelUpdates::overlay, false},
        {"sixel in whole cells", host::PixelProtocol::sixel, host::SixelUpdates::opaque, false},
        {"sixel, whole frames", host::PixelProtocol::sixel, host::SixelUpdates::overlay, true},
    };
    for (const Way& way : ways) measure(way, seconds, scale);
    return 0;
}
