// --record: the run as an animation in the format its file's name says, a
// frame every K steps, taken by step count so the file is the same whether
// the run is paced or not. Which steps are frames and how long each shows
// (FrameTiming), where a frame comes from (RecordedFrames) and how the
// format codes it (a FrameEncoder) are each a part of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/config/options.h"
#include "host/config/recording_formats.h"
#include "host/files/output_file.h"
#include "host/recording/frame_encoder.h"
#include "host/recording/frame_timing.h"
#include "host/recording/recorded_frames.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class RunRecording {
  public:
    // Frames shown for `every` steps each at `steps_per_second` (0: as fast
    // as it goes, which plays back at the watched pace), written to `output`,
    // opened before the run, as the file grows.
    RunRecording(const RecordOptions& options, std::uint32_t steps_per_second, OutputFile& output);

    // The key test a frame is due after: the next multiple of K after `step`.
    std::uint32_t next_frame_after(std::uint32_t step) const { return timing_.next_frame_after(step); }
    bool frame_due(std::uint32_t step) const { return timing_.frame_due(step); }

    // Adds the monitor as it is now. A failure is kept for write().
    void take_frame(const pc::VirtualPc& machine);

    int frame_count() const;

    // Ends the animation and puts the output in place; empty on success,
    // else why not (also when a frame could not be made, or the run ended
    // before the first frame: then the output is abandoned and a file it
    // would have replaced is left as it was).
    std::string finish();

  private:
    // Sends what the encoder has made to the output once there is enough
    // of it to be worth a write.
    void send_bytes(std::size_t at_least);

    OutputFile& output_;
    FrameTiming timing_;
    std::optional<RecordingFormat> format_;
    RecordedFrames frames_;
    std::unique_ptr<FrameEncoder> encoder_;
    std::string problem_;
};

}  // namespace linetrail::host
