// What a recording's file format is written through: frames in, each with
// how long it is shown, the file's bytes out as they are made, so a long run
// never holds the whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/indexed_frame.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class FrameEncoder {
  public:
    virtual ~FrameEncoder() = default;

    // Appends `picture` (the recording's size), shown for `delay` hundredths
    // of a second. False, with `problem` set, when it could not be added;
    // the encoder takes no more frames after that.
    virtual bool add_frame(const pc::Screen& picture, int delay, std::string& problem) = 0;
    // As above, when only the rows `changed` of `picture` may differ from the
    // picture of the frame before, so the work a frame costs follows what
    // changed, not how large the recording is.
    virtual bool add_frame(const pc::Screen& picture, RowSpan changed, int delay, std::string& problem) {
        (void)changed;
        return add_frame(picture, delay, problem);
    }
    // As above, for a graphics mode's picture at its own size, as pixel
    // values and their colours; only its changed rows need be looked at.
    virtual bool add_frame(const IndexedFrame& frame, int delay, std::string& problem) = 0;

    virtual int frame_count() const = 0;

    // The bytes made since they were last taken: the file is all of them, in
    // the order taken, and then what finish() returns.
    virtual std::size_t bytes_made() const = 0;
    virtual std::vector<std::uint8_t> take_bytes() = 0;

    // The rest of the file; no frames are taken after it.
    virtual std::optional<std::vector<std::uint8_t>> finish(std::string& problem) = 0;
};

}  // namespace linetrail::host
