// The page's Record button: the run from one press to the next (or to
// kMostFrames frames, a minute at the watched pace) as an animated GIF, made
// in the page's memory by the same encoder as --record and handed to the
// page, which offers it for download itself. Nothing leaves the visitor's
// machine. Frames go by step as --record's do, a frame every kEvery steps
// from the next multiple of kEvery after the press.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/recording/frame_encoder.h"
#include "host/recording/frame_timing.h"
#include "host/recording/recorded_frames.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class PageRecording {
  public:
    static constexpr std::uint32_t kEvery = 6;
    static constexpr int kMostFrames = 3000;

    bool recording() const { return timing_.has_value(); }
    // Starts a recording played back at `steps_per_second` (0: the watched
    // pace), or finishes the one going on.
    void toggle(std::uint32_t steps_per_second);
    // The step the next frame is due at after `step`; 0 when none is.
    std::uint32_t next_frame_after(std::uint32_t step) const;
    // Takes the frame of `step` when it is one; at kMostFrames the recording
    // is finished.
    void after_step(const pc::VirtualPc& machine, std::uint32_t step);
    // Finishes a recording going on and hands it to the page.
    void finish();

  private:
    std::optional<FrameTiming> timing_;
    RecordedFrames frames_{0};
    std::unique_ptr<FrameEncoder> encoder_;
    std::vector<std::uint8_t> file_;
    std::string problem_;
    std::uint32_t first_step_ = 0;
    std::uint32_t last_step_ = 0;
};

}  // namespace linetrail::host
