// A GIF file's blocks, coded as they are given: the header and tables, each
// frame's graphic control, descriptor and compressed pixels, the trailer. The
// bytes go to the end of `out` as they are made.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace linetrail::host {

class GifEncoder {
  public:
    explicit GifEncoder(std::vector<std::uint8_t>& out);
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;
    ~GifEncoder();

    // A `width` x `height` animation that loops forever, its global table
    // `colours` (0xRRGGBB) padded with black to 2^bits entries. Each call
    // below is false, with `problem` set, when it could not be coded.
    bool start(int width, int height, std::span<const std::uint32_t> colours, int bits, std::string& problem);

    // A frame left in place after it, shown for `delay` hundredths of a
    // second, `transparent` its transparent index (-1: none), `table` its
    // own table of 2^table_bits entries (empty: the global one).
    bool start_frame(int left, int top, int width, int height, int delay, int transparent,
                     std::span<const std::uint32_t> table, int table_bits, std::string& problem);
    // The frame's `width` x `height` pixels, row by row.
    bool put_pixels(const std::uint8_t* pixels, std::string& problem);

    // The trailer; nothing may be coded after it.
    bool finish(std::string& problem);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace linetrail::host
