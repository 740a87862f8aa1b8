// A recording as an animated GIF: the frames go to a GifAnimation, a graphics
// mode's pixel values numbered by its colour table without looking the
// colours up pixel by pixel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/recording/frame_encoder.h"
#include "host/recording/gif_animation.h"

namespace linetrail::host {

class GifFrameEncoder : public FrameEncoder {
  public:
    // The global colour table `colours`: the first frame's.
    GifFrameEncoder(int width, int height, std::span<const std::uint32_t> colours);

    bool add_frame(const pc::Screen& picture, int delay, std::string& problem) override;
    bool add_frame(const pc::Screen& picture, RowSpan changed, int delay, std::string& problem) override;
    bool add_frame(const IndexedFrame& frame, int delay, std::string& problem) override;
    int frame_count() const override { return animation_.frame_count(); }
    std::size_t bytes_made() const override { return animation_.bytes_made(); }
    std::vector<std::uint8_t> take_bytes() override { return animation_.take_bytes(); }
    std::optional<std::vector<std::uint8_t>> finish(std::string& problem) override;

  private:
    GifAnimation animation_;
    // An indexed frame in the table's numbers, when they are not its values,
    // and the number each value was given in it (-1: none yet).
    std::vector<std::uint8_t> numbers_;
    std::array<int, 4> numbered_as_{-1, -1, -1, -1};
};

std::unique_ptr<FrameEncoder> make_gif_frame_encoder(int width, int height,
                                                     std::span<const std::uint32_t> colours);

}  // namespace linetrail::host
