/*
 * Passes whole pictures straight to the animation, and turns an indexed frame's pixel values into
 * the animation's colour numbers first. Each palette entry is looked up once per frame; the pixels
 * then go through as they are when value and number agree, or through a four-entry map into
 * numbers_, which is kept from frame to frame so that only changed rows need mapping again.
 */
#include "host/recording/gif_frame_encoder.h"

namespace linetrail::host {

GifFrameEncoder::GifFrameEncoder(int width, int height, std::span<const std::uint32_t> colours)
    : animation_(width, height, colours) {}

bool GifFrameEncoder::add_frame(const pc::Screen& picture, int delay, std::string& problem) {
    return animation_.add_frame(picture, delay, problem);
}

bool GifFrameEncoder::add_frame(const pc::Screen& picture, RowSpan changed, int delay, std::string& problem) {
    return animation_.add_frame(picture, changed, delay, problem);
}

bool GifFrameEncoder::add_frame(const IndexedFrame& frame, int delay, std::string& problem) {
    std::array<int, 4> number_of{-1, -1, -1, -1};
    bool as_values = true;
    for (int value = 0; value < frame.palette.count; ++value) {
        const int number = animation_.colour_number(frame.palette.colours[static_cast<std::size_t>(value)]);
        if (number < 0) {
            problem = "cannot make the GIF: a frame has more than 255 colours";
            return false;
        }
        number_of[static_cast<std::size_t>(value)] = number;
        // One mismatch is enough: numbers 0, 1, 2, 3 let the values through untouched, while 0, 2,
        // 1, 3 send the frame through the map.
        as_values &= number == value;
    }
    // Mostly the table starts with the palette, and the values are its numbers.
    if (as_values) {
        return animation_.add_numbered_frame(frame.values, frame.changed.begin, frame.changed.end, delay,
                                             problem);
    }
    // Else the rows that changed are numbered again, or all of them when the
    // numbers kept are another palette's.
    RowSpan rows = frame.changed;
    // The size test also catches the first mapped frame, when numbers_ is still empty.
    if (number_of != numbered_as_ || numbers_.size() != frame.values.size()) {
        numbers_.resize(frame.values.size());
        rows = {0, frame.height};
        numbered_as_ = number_of;
    }
    const auto width = static_cast<std::size_t>(frame.width);
    for (std::size_t at = static_cast<std::size_t>(rows.begin) * width;
         at < static_cast<std::size_t>(rows.end) * width; ++at) {
        // Values must be below the palette's count: an entry past it still holds -1, which the
        // cast would turn into 255.
        numbers_[at] = static_cast<std::uint8_t>(number_of[frame.values[at]]);
    }
    return animation_.add_numbered_frame(numbers_, frame.changed.begin, frame.changed.end, delay, problem);
}

std::optional<std::vector<std::uint8_t>> GifFrameEncoder::finish(std::string& problem) {
    return animation_.finish(problem);
}

std::unique_ptr<FrameEncoder> make_gif_frame_encoder(int width, int height,
                                                     std::span<const std::uint32_t> colours) {
    return std::make_unique<GifFrameEncoder>(width, height, colours);
}

}  // namespace linetrail::host
