#include "host/run/session.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "host/config/clock_text.h"
#include "host/files/output_file.h"
#include "host/files/output_stream.h"
#include "host/files/png_encoder.h"
#include "host/keys/key_script.h"
#include "host/picture/scaled_screen.h"
#include "host/recording/run_recording.h"
#include "host/run/front_end_factory.h"
#include "host/run/pacer.h"
#include "host/run/progress_line.h"
#include "host/scripted_run/machine_config.h"
#include "host/scripted_run/scripted_run.h"
#include "host/signals/signal_death.h"
#include "host/signals/stop_signals.h"
#include "host/text/message_text.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {
namespace {

// An unpaced headless run looks for a stop signal this often: well under a
// millisecond of running, and no cost worth counting per step.
constexpr std::uint32_t kStepsBetweenSignalChecks = 256;
// The progress line looks at the clock this often: a few times a second at
// any speed, never per step.
constexpr std::uint32_t kLongestStepsBetweenProgress = 4096;

std::uint32_t steps_between_progress(std::uint32_t steps_per_second) {
    if (steps_per_second == 0) return kLongestStepsBetweenProgress;
    return std::clamp<std::uint32_t>(steps_per_second / 10, 1, kLongestStepsBetweenProgress);
}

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

// The files a run leaves behind, each opened before the run starts.
struct Outputs {
    OutputFile snapshot;
    OutputFile vram;
    OutputFile trace;
    OutputFile record;
};

// Refuses, before anything runs or the front end takes the screen, every
// output that could not be written and two outputs that would end up in the
// same file. False (with one line on `errors`) when one is refused.
bool open_outputs(const Options& options, Outputs& outputs, std::ostream& errors) {
    struct Named {
        const char* option;
        const std::string& path;
        OutputFile& file;
    };
    const Named named[] = {{"--snapshot", options.snapshot, outputs.snapshot},
                           {"--vram", options.vram, outputs.vram},
                           {"--trace", options.trace, outputs.trace},
                           {"--record", options.record.file, outputs.record}};
    std::vector<std::pair<std::string, const char*>> files;
    for (const Named& output : named) {
        if (output.path.empty()) continue;
        const std::string identity = replaced_file_identity(output.path);
        if (identity.empty()) continue;
        for (const auto& [other_identity, other_option] : files) {
            if (identity == other_identity) {
                errors << "linetrail: " << output.option << ": " << in_quotes(output.path)
                       << " is the same file as " << other_option << "'s\n";
                return false;
            }
        }
        files.emplace_back(identity, output.option);
    }
    for (const Named& output : named) {
        if (output.path.empty()) continue;
        const std::string problem = output.file.open(output.path);
        if (!problem.empty()) {
            errors << "linetrail: " << output.option << ": " << problem << '\n';
            return false;
        }
    }
    return true;
}

// What a run that dies of a signal (blocked on a write, or stopped twice)
// says it leaves unwritten; empty when it was asked for no file.
std::string unwritten_outputs_line(const Options& options) {
    std::string names;
    const std::pair<const char*, const std::string*> named[] = {{"--snapshot", &options.snapshot},
                                                                {"--vram", &options.vram},
                                                                {"--trace", &options.trace},
                                                                {"--record", &options.record.file}};
    for (const auto& [option, path] : named) {
        if (path->empty()) continue;
        names += names.empty() ? " " : ", ";
        names += option;
    }
    if (names.empty()) return {};
    return "linetrail: ended by a signal before the run could finish; not written:" + names + '\n';
}

// Whether the keys typed include Esc, the one key that ends the program.
bool types_esc(const std::vector<ScriptedKey>& keys) {
    constexpr std::uint8_t kEscape = 0x1B;  // its character, whatever its scan code
    return std::any_of(keys.begin(), keys.end(), [](const ScriptedKey& key) {
        return !key.key.ctrl_break && (key.key.word & 0xFF) == kEscape;
    });
}

// Both files describe the machine as the run left it. False (with a line on
// `errors`) when one could not be written.
bool write_outputs(const pc::VirtualPc& pc, int snapshot_scale, Outputs& outputs, std::ostream& errors) {
    bool written = true;
    if (outputs.snapshot.is_open()) {
        pc::Screen screen;
        pc.render(screen);
        pc::Screen shown;
        scale_screen(screen, snapshot_scale, shown);
        std::string problem;
        const auto png = encode_png(shown, problem);
        if (png) {
            problem = write_whole_file(outputs.snapshot, *png);
        } else {
            outputs.snapshot.abandon();
        }
        if (!problem.empty()) {
            errors << "linetrail: --snapshot: " << problem << '\n';
            written = false;
        }
    }
    if (outputs.vram.is_open()) {
        const auto& memory = pc.cga().memory();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(memory.data());
        const std::string problem = write_whole_file(outputs.vram, std::span(bytes, memory.size()));
        if (!problem.empty()) {
            errors << "linetrail: --vram: " << problem << '\n';
            written = false;
        }
    }
    return written;
}

}  // namespace

int run_session(const Options& options, std::ostream& errors) {
    std::string problem;
    // Screensaver mode draws into a window of the X server's own and checks
    // it when it opens it; it needs nothing that makes a window of ours.
    const DisplayKind display = options.front_end.foreign_window ? DisplayKind::foreign_window
                                                                 : resolve_display(options.display, problem);
    if (!problem.empty()) {
        errors << "linetrail: " << problem << '\n';
        return 2;
    }
    // Nobody would see such a run, it would leave nothing, and only a
    // signal would end it.
    if (display == DisplayKind::none && !options.stop_after && !types_esc(options.keys) &&
        options.snapshot.empty() && options.vram.empty() && options.trace.empty() &&
        options.record.file.empty()) {
        errors
            << "linetrail: --display=none: the run would never end and leave nothing; give --stop-after=N, "
               "or a file to write: --snapshot, --record, --vram or --trace\n";
        return 2;
    }
    // The outputs are open before the terminal or window is taken: opening
    // one must never wait with the terminal taken (a FIFO is opened without
    // blocking), and any signal keeps its default action until then.
    Outputs outputs;
    if (!open_outputs(options, outputs, errors)) return 2;
    const WordsBeforeDeath unwritten(unwritten_outputs_line(options));
    // From here a stop signal powers the machine off at the run's next
    // control point, so the terminal or window is given back and the files
    // are left, whatever shows the run; until the front end has closed.
    std::optional<StopSignals> stop_signals(std::in_place);
    std::unique_ptr<FrontEnd> front_end;
    if (display != DisplayKind::none) {
        front_end = make_front_end(display, options.front_end, problem);
        if (!front_end) {
            errors << "linetrail: " << (problem.empty() ? "the display could not be opened" : problem)
                   << '\n';
            return 2;
        }
    }
    FrontEndCloser closer(front_end.get());

    std::optional<OutputStream> trace;
    if (outputs.trace.is_open()) trace.emplace(outputs.trace);

    pc::VirtualPc pc(machine_config(options));
    ScriptedRun run(options.keys, options.stop_after.value_or(0));
    Pacer pacer(steps_per_second(options, display), system_pacer_clock());
    FrontEnd* const shown_on = front_end.get();
    // A temporary that has to have a name is left behind by no signal that
    // ends the run. What the stop signals or the front end catch, or what is
    // ignored, stays so; what they give back on closing is guarded again below.
    remove_temporaries_on_fatal_signals();

    std::optional<RunRecording> recording;
    if (!options.record.file.empty())
        recording.emplace(options.record, steps_per_second(options, display), outputs.record);
    // Only a headless run that knows its length, and only for a person watching it.
    std::optional<ProgressLine> progress;
    const std::uint32_t stop_after = options.stop_after.value_or(0);
    if (shown_on == nullptr && stop_after != 0 && ::isatty(STDERR_FILENO))
        progress.emplace(stop_after, STDERR_FILENO);
    const std::uint32_t progress_every = steps_between_progress(steps_per_second(options, display));
    std::uint32_t progress_due = progress_every;

    // A front end or a pace needs every key test; a bare headless run only
    // those that type a key and, now and then, one that looks for a stop
    // signal.
    const bool every_step = shown_on != nullptr || steps_per_second(options, display) != 0;
    run.at_status_check([&pacer, &progress, &progress_due, progress_every, shown_on, every_step](
                            pc::VirtualPc& machine, std::uint32_t step) {
        const bool frame_due = every_step && pacer.pace(step);
        if (const int signal_number = StopSignals::pending()) {
            machine.power_off(shown_on != nullptr ? shown_on->status_after_stop_signal(signal_number)
                                                  : StopSignals::exit_status_for(signal_number));
        }
        if (shown_on != nullptr) shown_on->service(machine, frame_due);
        if (progress && step >= progress_due) {
            progress->update(step);
            progress_due = step + progress_every;
        }
        return every_step ? step + 1 : step + kStepsBetweenSignalChecks;
    });
    if (recording) {
        const auto next_frame = [&recording](std::uint32_t step) {
            const std::uint32_t frame = recording->next_frame_after(step);
            return frame != 0 ? frame : ScriptedRun::kNever;
        };
        run.at_key_test_done(
            [&recording, next_frame](pc::VirtualPc& machine, std::uint32_t step) {
                if (recording->frame_due(step)) recording->take_frame(machine);
                return next_frame(step);
            },
            next_frame(0));
    }
    if (trace) pc.set_trace(&*trace);

    const pc::VirtualPc::RunResult result = run.run(pc);
    progress.reset();

    // The terminal comes back first, so any message below is seen.
    closer.close();
    stop_signals.reset();
    remove_temporaries_on_fatal_signals();
    int status = result.exit_code;
    if (trace) {
        pc.set_trace(nullptr);
        // A trace cut short (a full disk, a file-size limit) is dropped whole
        // and the file it would have replaced is left as it was.
        if (const std::string trace_problem = trace->finish(); !trace_problem.empty()) {
            errors << "linetrail: --trace: " << trace_problem << '\n';
            status = 1;
        }
    }
    if (!write_outputs(pc, options.snapshot_scale, outputs, errors)) status = 1;
    if (recording) {
        const std::string record_problem = recording->finish();
        if (!record_problem.empty()) {
            errors << "linetrail: --record: " << record_problem << '\n';
            // A run stopped by a signal before its first frame had nothing to
            // record; it ends as any run that signal stops, not as a failure.
            const bool stopped_by_signal = !result.exited && result.exit_code > 128;
            if (!(stopped_by_signal && recording->frame_count() == 0)) status = 1;
        }
    }
    return status;
}

}  // namespace linetrail::host
