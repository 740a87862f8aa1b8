// Shift+F12 in the window and the terminal: a recording started and stopped
// while the run goes on, in the folder F12's screenshots go to and named as
// they are, in the format --record-format names. Its frames are taken as
// --record's are, a frame every K steps from the next multiple of K, so it
// shows exactly the steps the run went through.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/config/options.h"
#include "host/files/output_file.h"
#include "host/recording/run_recording.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class KeyRecording {
  public:
    // `path_for` gives the path of a new file with the extension it is
    // given (".gif"); by default where F12 saves its screenshots.
    using PathFor = std::string (*)(std::string_view extension);
    KeyRecording(const RecordOptions& options, std::uint32_t steps_per_second, PathFor path_for = nullptr);
    KeyRecording(const KeyRecording&) = delete;
    KeyRecording& operator=(const KeyRecording&) = delete;
    ~KeyRecording();

    bool recording() const { return recording_.has_value(); }
    // Whether the last recording finished could not be written (one stopped
    // before its first frame had nothing to write, and is no failure).
    bool failed() const { return failed_; }
    // Starts a recording, or finishes the one going on; the line that says
    // so ("recording to ...", "recording saved as ...").
    std::string toggle();
    // Finishes a recording going on, written whole through a temporary as
    // every output is; the line that says so, empty when none was going on.
    std::string finish();

    // The step the next frame is due at after `step`; 0 when none is.
    std::uint32_t next_frame_after(std::uint32_t step) const {
        return recording_ ? recording_->next_frame_after(step) : 0;
    }
    bool frame_due(std::uint32_t step) const { return recording_ && recording_->frame_due(step); }
    void take_frame(const pc::VirtualPc& machine) { recording_->take_frame(machine); }

  private:
    RecordOptions options_;
    std::uint32_t steps_per_second_;
    PathFor path_for_;
    std::unique_ptr<OutputFile> output_;
    std::optional<RunRecording> recording_;
    bool failed_ = false;
};

}  // namespace linetrail::host
