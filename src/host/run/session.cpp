#include "host/run/session.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "host/files/output_stream.h"
#include "host/keys/key_script.h"
#include "host/program_run/machine_config.h"
#include "host/program_run/pacer.h"
#include "host/program_run/program_run.h"
#include "host/recording/key_recording.h"
#include "host/recording/run_recording.h"
#include "host/run/front_end_factory.h"
#include "host/run/progress_line.h"
#include "host/run/run_loop.h"
#include "host/run/run_outputs.h"
#include "host/run/system_pacer_clock.h"
#ifndef _WIN32
#include "host/signals/broken_pipe_as_error.h"
#endif
#include "host/signals/signal_death.h"
#include "host/signals/stop_signals.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {
namespace {

// Gives the terminal or window back however the run ends, exceptions included.
class FrontEndCloser {
  public:
    explicit FrontEndCloser(FrontEnd* front_end) : front_end_(front_end) {}
    FrontEndCloser(const FrontEndCloser&) = delete;
    FrontEndCloser& operator=(const FrontEndCloser&) = delete;
    ~FrontEndCloser() { close(); }
    void close() {
        if (front_end_ != nullptr) front_end_->close();
        front_end_ = nullptr;
    }

  private:
    FrontEnd* front_end_;
};

// Whether the keys typed include Esc, the one key that ends the program.
bool types_esc(const std::vector<ScriptedKey>& keys) {
    constexpr std::uint8_t kEscape = 0x1B;  // its character, whatever its scan code
    return std::any_of(keys.begin(), keys.end(), [](const ScriptedKey& key) {
        return !key.key.ctrl_break && (key.key.word & 0xFF) == kEscape;
    });
}

// The display the run is shown on; nullopt (with one line on `errors`)
// when it is refused.
std::optional<DisplayKind> chosen_display(const Options& options, const RunOutputs& outputs,
                                          std::ostream& errors) {
    std::string problem;
    // Screensaver mode draws into a window of the X server's own and checks
    // it when it opens it; it needs nothing that makes a window of ours.
    const DisplayKind display = options.front_end.foreign_window ? DisplayKind::foreign_window
                                                                 : resolve_display(options.display, problem);
    if (!problem.empty()) {
        errors << "linetrail: " << problem << '\n';
        return std::nullopt;
    }
    // Nobody would see such a run, it would leave nothing, and only a
    // signal would end it.
    if (display == DisplayKind::none && !options.stop_after && !types_esc(options.keys) && !outputs.any()) {
        errors
            << "linetrail: --display=none: the run would never end and leave nothing; give --stop-after=N, "
               "or a file to write: --snapshot, --record, --vram or --trace\n";
        return std::nullopt;
    }
    return display;
}

// After a stop signal, how long each file being put in place may take
// before the process takes it for blocked and ends (naming what is left).
constexpr std::chrono::milliseconds kGraceForEachFinalWrite{5000};

// The files the run made, put in place once the terminal is back: the
// trace, the snapshot and video memory, the recording. The run's status,
// made 1 when one could not be written.
int finish_outputs(const Options& options, const pc::VirtualPc& machine,
                   const pc::VirtualPc::RunResult& result, std::optional<OutputStream>& trace,
                   std::optional<RunRecording>& recording, KeyRecording* key_recording, RunOutputs& outputs,
                   WordsBeforeDeath& unwritten, std::ostream& errors) {
    // A death by signal from here on names only the outputs still to come.
    const auto done = [&](RunOutputs::Kind kind) {
        outputs.mark_done(kind);
        unwritten.replace(outputs.unwritten_line());
        StopSignals::extend_grace(kGraceForEachFinalWrite);
    };
    StopSignals::extend_grace(kGraceForEachFinalWrite);
    int status = result.exit_code;
    if (trace) {
        // A trace cut short (a full disk, a file-size limit) is dropped whole
        // and the file it would have replaced is left as it was.
        if (const std::string trace_problem = trace->finish(); !trace_problem.empty()) {
            errors << "linetrail: --trace: " << trace_problem << '\n';
            status = 1;
        }
        done(RunOutputs::trace);
    }
    if (!outputs.write_machine_files(machine, options.snapshot_scale, errors, done)) status = 1;
    if (recording) {
        const std::string record_problem = recording->finish();
        if (!record_problem.empty()) {
            errors << "linetrail: --record: " << record_problem << '\n';
            // A run stopped by a signal before its first frame had nothing to
            // record; it ends as any run that signal stops, not as a failure.
            const bool stopped_by_signal = !result.exited && result.exit_code > 128;
            if (!(stopped_by_signal && recording->frame_count() == 0)) status = 1;
        }
        done(RunOutputs::record);
    }
    // A recording Shift+F12 started and nothing stopped is finished as the
    // run ends, however it ends; it says where it went now that the screen
    // is back.
    if (key_recording != nullptr && key_recording->recording()) {
        const std::string line = key_recording->finish();
        errors << "linetrail: " << line << '\n';
        if (key_recording->failed()) status = 1;
    }
    return status;
}

}  // namespace

int run_session(const Options& options, std::ostream& errors) {
#ifndef _WIN32
    // An output whose reader went away fails as a write; the others are still written.
    const BrokenPipeAsError broken_pipe_as_error;
#endif
    RunOutputs outputs(options);
    const std::optional<DisplayKind> display = chosen_display(options, outputs, errors);
    if (!display) return 2;
    // The outputs are open before the terminal or window is taken: opening
    // one must never wait with the terminal taken (a FIFO is opened without
    // blocking), and any signal keeps its default action until then.
    if (!outputs.open(errors)) return 2;
    WordsBeforeDeath unwritten(outputs.unwritten_line());
    // From here a stop signal ends the run before its next batch of steps,
    // so the terminal or window is given back and the files are left,
    // whatever shows the run; until the front end has closed.
    std::optional<StopSignals> stop_signals(std::in_place);
    std::unique_ptr<FrontEnd> front_end;
    if (*display != DisplayKind::none) {
        std::string problem;
        front_end = make_front_end(*display, options.front_end, problem);
        if (!front_end) {
            errors << "linetrail: " << (problem.empty() ? "the display could not be opened" : problem)
                   << '\n';
            return 2;
        }
    }
    FrontEndCloser closer(front_end.get());

    std::optional<OutputStream> trace;
    if (outputs.file(RunOutputs::trace).is_open()) trace.emplace(outputs.file(RunOutputs::trace));

    const std::uint32_t speed = steps_per_second(options, *display);
    pc::VirtualPc machine(machine_config(options));
    ProgramRun run(machine, options.keys, options.stop_after.value_or(0));
    Pacer pacer(speed, system_pacer_clock());
    // A temporary that has to have a name is left behind by no signal that
    // ends the run. What the stop signals or the front end catch, or what is
    // ignored, stays so; what they give back on closing is guarded again below.
    remove_temporaries_on_fatal_signals();

    std::optional<RunRecording> recording;
    if (!options.record.file.empty())
        recording.emplace(options.record, speed, outputs.file(RunOutputs::record));
    // Only a headless run that knows its length, and only for a person watching it.
    std::optional<ProgressLine> progress;
    if (!front_end && run.stop_after() != 0 && ::isatty(STDERR_FILENO))
        progress.emplace(run.stop_after(), STDERR_FILENO);
    if (trace) machine.set_trace(&*trace);

    // Only a window or a terminal has Shift+F12.
    std::optional<KeyRecording> key_recording;
    if (front_end && *display != DisplayKind::foreign_window) key_recording.emplace(options.record, speed);

    RunLoopParts parts;
    parts.front_end = front_end.get();
    parts.recording = recording ? &*recording : nullptr;
    parts.progress = progress ? &*progress : nullptr;
    parts.key_recording = key_recording ? &*key_recording : nullptr;
    parts.steps_per_second = speed;
    drive_run(run, pacer, parts);
    progress.reset();

    // The terminal comes back first, so any message below is seen.
    closer.close();
    machine.set_trace(nullptr);
    // A stop signal while the files are put in place lets them finish (a
    // second one, or one that finds them blocked a moment later, ends the
    // process naming only those not yet written).
    const int status = finish_outputs(options, machine, run.result(), trace, recording,
                                      key_recording ? &*key_recording : nullptr, outputs, unwritten, errors);
    stop_signals.reset();
    remove_temporaries_on_fatal_signals();
    return status;
}

}  // namespace linetrail::host
