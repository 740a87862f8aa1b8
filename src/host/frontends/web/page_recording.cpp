/*
 * Gathers a GIF in memory while the machine runs. A press sets timing_, whose presence alone means
 * a recording is going on; the first due frame makes the encoder, and the bytes of each frame
 * added go to the end of file_. The caller must stop at the step next_frame_after() gives and call
 * after_step() there, as only the step passed in is looked at.
 */
#include "host/frontends/web/page_recording.h"

#include "host/frontends/web/web_page.h"
#include "host/recording/frame_encoders.h"

namespace linetrail::host {

void PageRecording::toggle(std::uint32_t steps_per_second) {
    if (recording()) {
        finish();
        return;
    }
    timing_.emplace(kEvery, steps_per_second);
    encoder_.reset();
    file_.clear();
    problem_.clear();
    first_step_ = last_step_ = 0;
    page::report_recording(true);
}

std::uint32_t PageRecording::next_frame_after(std::uint32_t step) const {
    return timing_ ? timing_->next_frame_after(step) : 0;
}

void PageRecording::after_step(const pc::VirtualPc& machine, std::uint32_t step) {
    // After a failed frame no more are taken, but the recording stays on until finish() reports
    // problem_.
    if (!timing_ || !timing_->frame_due(step) || !problem_.empty()) return;
    if (!encoder_) {
        frames_.start(machine);
        encoder_ = make_frame_encoder(RecordingFormat::gif, frames_.width(), frames_.height(),
                                      monitor_colours(machine));
        first_step_ = step;
    }
    // Frames are counted from 1 here: with none added yet, the first asks for delay_of(1).
    const int delay = timing_->delay_of(static_cast<std::uint32_t>(encoder_->frame_count() + 1));
    const IndexedFrame* frame = frames_.from_memory(machine);
    const bool added = frame != nullptr ? encoder_->add_frame(*frame, delay, problem_)
                                        : encoder_->add_frame(frames_.picture(machine), delay, problem_);
    if (!added) return;
    last_step_ = step;
    const std::vector<std::uint8_t> made = encoder_->take_bytes();
    file_.insert(file_.end(), made.begin(), made.end());
    if (encoder_->frame_count() >= kMostFrames) finish();
}

void PageRecording::finish() {
    if (!timing_) return;
    timing_.reset();
    page::report_recording(false);
    if (!encoder_) {
        page::offer_recording(nullptr, 0, 0, 0, "Recording stopped before its first frame: nothing to save");
        return;
    }
    if (problem_.empty()) {
        // Ending the file can itself set problem_, so it is tested again below.
        if (const auto rest = encoder_->finish(problem_))
            file_.insert(file_.end(), rest->begin(), rest->end());
    }
    if (!problem_.empty()) {
        page::offer_recording(nullptr, 0, 0, 0, ("Recording not made: " + problem_).c_str());
    } else {
        page::offer_recording(file_.data(), file_.size(), first_step_, last_step_, "");
    }
    encoder_.reset();
    file_ = {};
}

}  // namespace linetrail::host
