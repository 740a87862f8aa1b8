// Which steps of a run a recording holds, as Pillow reads it back against a
// headless recording and --snapshot of the same run
// (tests/recording/key_recording_steps.py): for the recordings Shift+F12
// starts and stops while a run goes on.
#pragma once

#include <optional>
#include <sstream>
#include <string>

#include "linetrail_binary.h"

#ifndef LINETRAIL_KEY_RECORDING_STEPS
#error "the test target defines LINETRAIL_KEY_RECORDING_STEPS as the checking script's path"
#endif

namespace linetrail::test_support {

struct RecordedSteps {
    int first = 0;  // the steps of its first and last frames
    int last = 0;
};

// The steps `recording` shows, of the run with --clock=`clock`, none past
// `most_steps`; none, with `problem` set, when its frames are not those of
// consecutive frames of that run.
inline std::optional<RecordedSteps> recorded_steps(const std::string& recording, int most_steps,
                                                   const std::string& clock, std::string& problem) {
    const RunResult run = run_to_end({"/usr/bin/python3", LINETRAIL_KEY_RECORDING_STEPS, recording,
                                      LINETRAIL_BINARY, std::to_string(most_steps), clock},
                                     {}, std::chrono::minutes(5));
    RecordedSteps steps;
    std::istringstream out(run.out);
    if (!run.finished || run.exit_status != 0 || !(out >> steps.first >> steps.last)) {
        problem = run.out + run.err;
        return std::nullopt;
    }
    return steps;
}

}  // namespace linetrail::test_support
