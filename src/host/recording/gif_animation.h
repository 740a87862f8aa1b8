// An animated GIF built one frame at a time, its bytes handed out as they are
// made so a long run never holds the whole file. The colour table is
// the handful of colours the picture can have, so every pixel keeps its exact
// colour and the codes stay a few bits wide; after the first frame each frame
// holds only the rectangle that changed, with the pixels in it that did not
// change left transparent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/virtual_pc.h"

namespace linetrail::host {

class GifAnimation {
  public:
    // A `width` x `height` animation that loops forever, its global colour
    // table `colours` (0xRRGGBB, at most 255: one index stays free for
    // transparency).
    GifAnimation(int width, int height, std::span<const std::uint32_t> colours);
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;
    ~GifAnimation();

    // Appends `picture` (the animation's size), shown for `delay` hundredths
    // of a second. A colour outside the global table gets the frame a table
    // of its own. False, with `problem` set, when it could not be added; the
    // animation takes no more frames after that.
    bool add_frame(const pc::Screen& picture, int delay, std::string& problem);

    int frame_count() const { return frame_count_; }

    // The bytes made since they were last taken: the file is all of them, in
    // the order taken, and then what finish() returns.
    std::size_t bytes_made() const;
    std::vector<std::uint8_t> take_bytes();

    // The rest of the file, up to its trailer; the animation takes no more
    // frames after it.
    std::optional<std::vector<std::uint8_t>> finish(std::string& problem);

  private:
    struct Rectangle {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };
    struct Encoder;

    Rectangle changed_rectangle(const pc::Screen& picture) const;
    // The rectangle's pixels as indexes into `colours`, in indices_; false
    // when a pixel that changed has a colour outside them.
    bool index_rectangle(const pc::Screen& picture, const Rectangle& area,
                         std::span<const std::uint32_t> colours);
    bool fail(const std::string& what, std::string& problem);

    int width_;
    int height_;
    std::vector<std::uint32_t> colours_;
    std::unique_ptr<Encoder> encoder_;
    std::vector<std::uint32_t> previous_;  // the last frame as shown, 0xRRGGBB
    std::vector<std::uint8_t> indices_;    // the frame's rectangle, row by row
    int frame_count_ = 0;
    bool failed_ = false;
};

// The delay of frame `n` (from 1), in hundredths of a second, for a frame
// every `steps_per_frame` steps at `steps_per_second`: rounded so that the
// first n frames together last as close to n * steps_per_frame /
// steps_per_second seconds as hundredths allow.
int frame_delay(std::uint32_t n, std::uint32_t steps_per_frame, std::uint32_t steps_per_second);

}  // namespace linetrail::host
