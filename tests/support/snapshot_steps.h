// Which step of a run a picture shows. A front end's screenshot is taken at
// a moment the test cannot fix exactly, but a slow run holds each step on
// the screen for a while: the picture must then be, pixel for pixel, the
// snapshot of one step of the same run, among those the run can have reached.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::test_support {

// The most steps a run paced at `steps_per_second` since `started` can
// have made by now: a pace is never ahead of real time, only behind it.
inline int steps_by(std::chrono::steady_clock::time_point started, int steps_per_second) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    return static_cast<int>(seconds.count() + 1) * steps_per_second + 1;
}

struct ShownStep {
    std::optional<int> step;  // the step whose snapshot the picture is
    std::string problem;      // why none was found
};

// The first step from 1 to `last_step` of the headless run with `machine`
// (its clock and such) whose --snapshot `picture` is, drawn at its own size
// (see describe_scaled_difference).
inline ShownStep step_shown(const Picture& picture, const std::vector<std::string>& machine, int last_step) {
    std::string problem;
    const ScratchDirectory folder;
    std::string closest;
    for (int step = 1; step <= last_step; ++step) {
        const std::string snapshot = folder.file("step" + std::to_string(step) + ".png");
        std::vector<std::string> arguments{"--display=none", "--stop-after=" + std::to_string(step),
                                           "--snapshot=" + snapshot};
        arguments.insert(arguments.end(), machine.begin(), machine.end());
        const RunResult run = run_linetrail(arguments);
        if (!run.finished || run.exit_status != 0)
            return {std::nullopt, "no snapshot of step " + std::to_string(step) + ": " + run.err};
        const auto screen = read_png(snapshot, &problem);
        if (!screen) return {std::nullopt, "the snapshot cannot be read: " + problem};
        const std::string difference = describe_scaled_difference(picture, *screen);
        if (difference.empty()) return {step, ""};
        closest = "step " + std::to_string(step) + ": " + difference;
    }
    return {std::nullopt,
            "the snapshot of no step from 1 to " + std::to_string(last_step) + "; last tried " + closest};
}

// The same for the picture in the PNG file at `picture_path`.
inline ShownStep step_shown(const std::string& picture_path, const std::vector<std::string>& machine,
                            int last_step) {
    std::string problem;
    const auto picture = read_png(picture_path, &problem);
    if (!picture) return {std::nullopt, "the picture cannot be read: " + problem};
    return step_shown(*picture, machine, last_step);
}

}  // namespace linetrail::test_support
