#include "host/run/run_loop.h"

#include <algorithm>

#include "host/signals/stop_signals.h"

namespace linetrail::host {
namespace {

// An unpaced headless run looks for a stop signal this often: well under a
// millisecond of running, and no cost worth counting per step.
constexpr std::uint32_t kStepsBetweenSignalChecks = 256;
// An unpaced run that is shown looks at the clock this often, to see
// whether a frame is due: far more often than frames, never per step.
constexpr std::uint32_t kStepsBetweenClockReads = 64;
// The progress line looks at the clock this often: a few times a second at
// any speed, never per step.
constexpr std::uint32_t kLongestStepsBetweenProgress = 4096;

std::uint32_t steps_between_progress(std::uint32_t steps_per_second) {
    if (steps_per_second == 0) return kLongestStepsBetweenProgress;
    return std::clamp<std::uint32_t>(steps_per_second / 10, 1, kLongestStepsBetweenProgress);
}

// The last step of the next batch, `done` being done: one step at a time
// when paced (the pacer says when each may run), else as many as run
// between two looks at the clock or the signals, and never past a frame to
// record.
std::uint32_t batch_end(std::uint32_t done, const RunLoopParts& parts) {
    const std::uint32_t batch = parts.steps_per_second != 0  ? 1
                                : parts.front_end != nullptr ? kStepsBetweenClockReads
                                                             : kStepsBetweenSignalChecks;
    std::uint32_t last = done > ProgramRun::kNever - batch ? ProgramRun::kNever : done + batch;
    if (parts.recording != nullptr) {
        const std::uint32_t frame = parts.recording->next_frame_after(done);
        if (frame != 0) last = std::min(last, frame);
    }
    if (parts.key_recording != nullptr) {
        const std::uint32_t frame = parts.key_recording->next_frame_after(done);
        if (frame != 0) last = std::min(last, frame);
    }
    return last;
}

// Shift+F12, as often as it was pressed: each press starts or stops.
void toggle_key_recording(FrontEnd& front_end, KeyRecording& recording) {
    for (int request = front_end.take_record_requests(); request > 0; --request) {
        const std::string line = recording.toggle();
        front_end.show_recording(recording.recording());
        front_end.tell(line);
    }
}

}  // namespace

void drive_run(ProgramRun& run, Pacer& pacer, const RunLoopParts& parts) {
    const bool watched = parts.front_end != nullptr || parts.steps_per_second != 0;
    const std::uint32_t progress_every = steps_between_progress(parts.steps_per_second);
    std::uint32_t progress_due = progress_every;
    while (!run.ended()) {
        const std::uint32_t done = run.steps_done();
        if (run.at_stop()) {
            run.run_to_end();
            return;
        }
        const bool frame_due = watched && pacer.pace(done + 1);
        if (parts.progress != nullptr && done >= progress_due) {
            parts.progress->update(done);
            progress_due = done + progress_every;
        }
        if (!run.run_to(batch_end(done, parts))) return;
        // The step's answer is settled and nothing of the next step drawn.
        if (parts.recording != nullptr && parts.recording->frame_due(run.steps_done()))
            parts.recording->take_frame(run.machine());
        if (parts.key_recording != nullptr && parts.key_recording->frame_due(run.steps_done()))
            parts.key_recording->take_frame(run.machine());
        // A stop signal is acted on between two batches, once the program
        // has started: what it leaves is a run's screen, never the machine's.
        if (const int signal_number = StopSignals::pending()) {
            run.stop(parts.front_end != nullptr ? parts.front_end->status_after_stop_signal(signal_number)
                                                : StopSignals::exit_status_for(signal_number));
            return;
        }
        // The frame shows the steps just run, the last one before a stop too.
        if (parts.front_end != nullptr) {
            if (const auto status = parts.front_end->service(run.machine(), frame_due)) {
                run.stop(*status);
                return;
            }
            if (parts.key_recording != nullptr) toggle_key_recording(*parts.front_end, *parts.key_recording);
        }
    }
}

}  // namespace linetrail::host
