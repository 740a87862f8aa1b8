// The loop every command-line run goes round until its program ends: pace,
// stop signals, the front end, the progress line, then the steps due, in
// batches, with the recordings' frames taken between them (--record's, and
// the one Shift+F12 starts and stops).
#pragma once

#include <cstdint>

#include "host/frontends/front_end.h"
#include "host/program_run/pacer.h"
#include "host/program_run/program_run.h"
#include "host/recording/key_recording.h"
#include "host/recording/run_recording.h"
#include "host/run/progress_line.h"

namespace linetrail::host {

struct RunLoopParts {
    FrontEnd* front_end = nullptr;          // none: headless
    RunRecording* recording = nullptr;      // none: not recorded
    KeyRecording* key_recording = nullptr;  // none: Shift+F12 records nothing
    ProgressLine* progress = nullptr;       // none: no progress line
    std::uint32_t steps_per_second = 0;     // 0: as fast as it goes
};

// Drives `run` until it ends: the program exits, the run reaches its stop,
// or a stop signal or the front end ends it.
void drive_run(ProgramRun& run, Pacer& pacer, const RunLoopParts& parts);

}  // namespace linetrail::host
