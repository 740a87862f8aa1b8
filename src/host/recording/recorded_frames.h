// Where a recording's frames come from: in a colour graphics mode at its own
// size, straight from video memory with only what changed decoded again; in
// anything else, the monitor's picture, scaled to the recording's size.
#pragma once

#include <cstdint>
#include <vector>

#include "host/picture/indexed_frame.h"
#include "host/picture/picture_scaler.h"
#include "host/picture/video_memory_frame.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

// The colours the monitor can show in the machine's present mode, each once:
// the four (or two) of a graphics mode's palette, in pixel-value order, or
// the adapter's sixteen in text modes and on the monochrome screen.
std::vector<std::uint32_t> monitor_colours(const pc::VirtualPc& machine);

class RecordedFrames {
  public:
    // `scale` 0: the first frame's own size; else the 4:3 picture that many
    // times its unit.
    explicit RecordedFrames(int scale) : scale_(scale) {}

    // Fixes the recording's size from the machine's first frame.
    void start(const pc::VirtualPc& machine);
    int width() const { return width_; }
    int height() const { return height_; }

    // The frame as video memory has it, or null when it needs picture()
    // instead: another mode than a colour graphics one, or a recording of
    // another size.
    const IndexedFrame* from_memory(const pc::VirtualPc& machine);
    // The monitor's picture at the recording's size; the next frame from
    // memory is decoded whole after it.
    const pc::Screen& picture(const pc::VirtualPc& machine);

  private:
    int scale_;
    int width_ = 0;
    int height_ = 0;
    VideoMemoryFrame memory_;
    pc::Screen screen_;
    pc::Screen scaled_;
    PictureScaler scaler_;
};

}  // namespace linetrail::host
