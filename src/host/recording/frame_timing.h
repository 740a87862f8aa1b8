// Which steps of a run are a recording's frames, and how long each is shown:
// a frame every K steps, counted by step so the recording is the same whether
// the run is paced or not. Apart from any encoder, so every build that times
// frames has it.
#pragma once

#include <cstdint>

namespace linetrail::host {

// The delay of frame `n` (from 1), in hundredths of a second, for a frame
// every `steps_per_frame` steps at `steps_per_second`: rounded so that the
// first n frames together last as close to n * steps_per_frame /
// steps_per_second seconds as hundredths allow.
int frame_delay(std::uint32_t n, std::uint32_t steps_per_frame, std::uint32_t steps_per_second);

class FrameTiming {
  public:
    // A frame every `every` steps (0 is taken as 1), played back at
    // `steps_per_second` (0: at the watched pace).
    FrameTiming(std::uint32_t every, std::uint32_t steps_per_second);

    std::uint32_t every() const { return every_; }
    // The step the next frame is due at after `step`: the next multiple of
    // K; 0 when that is past the last step there can be.
    std::uint32_t next_frame_after(std::uint32_t step) const;
    bool frame_due(std::uint32_t step) const { return step % every_ == 0; }
    // The delay of frame `n` (from 1), as frame_delay() has it.
    int delay_of(std::uint32_t n) const { return frame_delay(n, every_, steps_per_second_); }

  private:
    std::uint32_t every_;
    std::uint32_t steps_per_second_;
};

}  // namespace linetrail::host
