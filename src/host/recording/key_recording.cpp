/*
 * Starts and stops one recording at a time on a key press, and words the outcome for the user.
 * toggle() opens the output file before it builds the recording that writes to it, and finish()
 * takes them down in the reverse order; the destructor finishes whatever is still going on, its
 * message dropped.
 */
#include "host/recording/key_recording.h"

#include "host/files/screenshot.h"
#include "host/text/message_text.h"

namespace linetrail::host {

KeyRecording::KeyRecording(const RecordOptions& options, std::uint32_t steps_per_second, PathFor path_for)
    : options_(options),
      steps_per_second_(steps_per_second),
      path_for_(path_for != nullptr ? path_for : new_screenshot_folder_path) {}

KeyRecording::~KeyRecording() {
    finish();
}

std::string KeyRecording::toggle() {
    if (recording_) return finish();
    options_.file = path_for_(recording_extension(options_.key_format));
    failed_ = false;
    output_ = std::make_unique<OutputFile>();
    if (const std::string problem = output_->open(options_.file); !problem.empty()) {
        output_.reset();
        failed_ = true;
        return "recording not started: " + problem;
    }
    recording_.emplace(options_, steps_per_second_, *output_);
    return "recording to " + without_controls(options_.file) + " (Shift+F12 stops)";
}

std::string KeyRecording::finish() {
    if (!recording_) return {};
    // Read before the recording is reset, since both the message and failed_ depend on it: a
    // problem with no frames taken leaves failed_ false.
    const bool framed = recording_->frame_count() > 0;
    const std::string problem = recording_->finish();
    recording_.reset();
    output_.reset();
    failed_ = framed && !problem.empty();
    if (!framed) return "recording not saved: it stopped before its first frame";
    if (failed_) return "recording not saved: " + problem;
    return "recording saved as " + without_controls(options_.file);
}

}  // namespace linetrail::host
