// An IndexedFrame kept up to date from video memory: only the bytes that
// changed since the last update are decoded again.
#pragma once

#include <array>
#include <cstdint>

#include "host/picture/indexed_frame.h"
#include "host/picture/video_memory_changes.h"
#include "pc/cga.h"

namespace linetrail::host {

class VideoMemoryFrame {
  public:
    // Brings frame() to what `cga` shows; false, with the frame to be made
    // whole next time, when it shows no graphics mode (text, or video off).
    bool update(const pc::Cga& cga);
    // The next update() decodes the whole picture.
    void forget() { changes_.forget(); }

    const IndexedFrame& frame() const { return frame_; }

  private:
    void decode_byte(int row, int column, std::uint8_t byte);

    VideoMemoryChanges changes_;
    IndexedFrame frame_;
    int pixels_per_byte_ = 4;
    // The values of each byte's pixels, left to right.
    std::array<std::array<std::uint8_t, 8>, 256> values_of_byte_{};
};

}  // namespace linetrail::host
