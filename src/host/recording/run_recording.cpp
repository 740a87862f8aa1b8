#include "host/recording/run_recording.h"

#include "host/recording/frame_encoders.h"

namespace linetrail::host {

namespace {

// Bytes gathered before a write: a few frames of a busy run.
constexpr std::size_t kBytesPerWrite = 64 * 1024;

}  // namespace

RunRecording::RunRecording(const RecordOptions& options, std::uint32_t steps_per_second, OutputFile& output)
    : output_(output),
      timing_(options.every, steps_per_second),
      format_(recording_format_of(options.file)),
      frames_(options.scale) {}

int RunRecording::frame_count() const {
    return encoder_ ? encoder_->frame_count() : 0;
}

void RunRecording::take_frame(const pc::VirtualPc& machine) {
    if (!problem_.empty()) return;
    if (!encoder_) {
        // The size is fixed by the first frame: the mode's own, or the 4:3 picture at the scale asked for.
        frames_.start(machine);
        if (format_)
            encoder_ =
                make_frame_encoder(*format_, frames_.width(), frames_.height(), monitor_colours(machine));
        if (!encoder_) {
            problem_ = "no encoder writes a file named like that";
            return;
        }
    }
    const int delay = timing_.delay_of(static_cast<std::uint32_t>(encoder_->frame_count() + 1));
    const IndexedFrame* frame = frames_.from_memory(machine);
    const bool added = frame != nullptr ? encoder_->add_frame(*frame, delay, problem_)
                                        : encoder_->add_frame(frames_.picture(machine), delay, problem_);
    if (added) send_bytes(kBytesPerWrite);
}

void RunRecording::send_bytes(std::size_t at_least) {
    if (encoder_->bytes_made() < at_least) return;
    // A write that fails is remembered by the output and told by finish();
    // frames after it would be made for nothing.
    if (!output_.write(encoder_->take_bytes())) problem_ = output_.finish();
}

std::string RunRecording::finish() {
    if (!problem_.empty()) {
        output_.abandon();
        return problem_;
    }
    if (!encoder_) {
        output_.abandon();
        return "the run ended before its first frame (step " + std::to_string(timing_.every()) +
               "); nothing written";
    }
    send_bytes(0);
    if (!problem_.empty()) return problem_;
    std::string problem;
    const auto rest = encoder_->finish(problem);
    if (!rest) {
        output_.abandon();
        return problem;
    }
    return write_whole_file(output_, *rest);
}

}  // namespace linetrail::host
