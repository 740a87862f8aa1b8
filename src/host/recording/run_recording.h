// --record: the run as an animated GIF, a frame every K steps, taken by step
// count so the file is the same whether the run is paced or not.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/config/options.h"
#include "host/files/output_file.h"
#include "host/picture/picture_scaler.h"
#include "host/recording/gif_animation.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

// The colours the monitor can show in the machine's present mode, each once:
// the four (or two) of a graphics mode's palette, in pixel-value order, or
// the adapter's sixteen in text modes and on the monochrome screen.
std::vector<std::uint32_t> monitor_colours(const pc::VirtualPc& machine);

class RunRecording {
  public:
    // Frames shown for `every` steps each at `steps_per_second` (0: as fast
    // as it goes, which plays back at the watched pace), written to `output`,
    // opened before the run, as the file grows.
    RunRecording(const RecordOptions& options, std::uint32_t steps_per_second, OutputFile& output);

    // The key test a frame is due after: the next multiple of K after `step`.
    std::uint32_t next_frame_after(std::uint32_t step) const;
    bool frame_due(std::uint32_t step) const { return step % every_ == 0; }

    // Adds the monitor as it is now. A failure is kept for write().
    void take_frame(const pc::VirtualPc& machine);

    int frame_count() const;

    // Ends the animation and puts the output in place; empty on success,
    // else why not (also when a frame could not be made, or the run ended
    // before the first frame: then the output is abandoned and a file it
    // would have replaced is left as it was).
    std::string finish();

  private:
    const pc::Screen& picture_of(const pc::VirtualPc& machine);
    // A frame of a colour graphics mode at its own size, numbered straight
    // from video memory, only the rows whose bytes changed decoded again;
    // false (and nothing added) when the frame needs the picture instead.
    bool take_frame_from_memory(const pc::VirtualPc& machine, int delay);
    // The colour number of each byte's pixels for the adapter's registers
    // as they are now; false when a colour cannot be numbered.
    bool number_pixel_values(const pc::Cga& cga);

    // Sends what the animation has made to the output once there is enough
    // of it to be worth a write.
    void send_bytes(std::size_t at_least);

    OutputFile& output_;
    std::uint32_t every_;
    std::uint32_t playback_steps_per_second_;
    int scale_;
    int width_ = 0;  // the animation's size, fixed by its first frame
    int height_ = 0;
    pc::Screen screen_;
    pc::Screen scaled_;
    PictureScaler scaler_;
    std::optional<GifAnimation> animation_;
    // The frame from video memory: its colour numbers, the bytes each row
    // was decoded from, and the registers they were decoded for.
    std::vector<std::uint8_t> numbers_;
    std::vector<std::uint8_t> decoded_rows_;
    bool numbers_current_ = false;
    std::uint8_t numbered_mode_ = 0;
    std::uint8_t numbered_select_ = 0;
    std::uint16_t numbered_start_ = 0;
    std::uint64_t pixels_of_byte_[256] = {};  // up to eight colour numbers, first pixel lowest
    std::string problem_;
};

}  // namespace linetrail::host
