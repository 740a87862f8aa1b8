// A recording as a lossless animated WebP, through libwebp's animation
// encoder: each frame handed over whole, in 0xAARRGGBB, and the encoder finds
// the rectangle that changed and codes it against the frame before. Lossless
// and exact, so every frame decodes to the pixels it had.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/recording/frame_encoder.h"

namespace linetrail::host {

// How hard the encoder works, chosen by measurement (docs/recording.md): on
// the 60-second run, method 2 at effort 25 is within a few per cent of the
// smallest file any method makes, at a third of method 6's time; below
// effort 25 the files grow by a twentieth at once. Only the first frame is a
// key frame: each later one is a small rectangle against the one before,
// and an encoder weighing a key frame against it codes that frame twice.
struct WebpSettings {
    int method = 2;                    // libwebp's method: 0 fastest, 6 smallest
    int effort = 25;                   // lossless "quality": how hard the entropy coding tries, 0 to 100
    int most_frames_between_keys = 0;  // 0: none after the first
};

class WebpFrameEncoder : public FrameEncoder {
  public:
    WebpFrameEncoder(int width, int height, const WebpSettings& settings = {});
    ~WebpFrameEncoder() override;
    WebpFrameEncoder(const WebpFrameEncoder&) = delete;
    WebpFrameEncoder& operator=(const WebpFrameEncoder&) = delete;

    bool add_frame(const pc::Screen& picture, int delay, std::string& problem) override;
    bool add_frame(const IndexedFrame& frame, int delay, std::string& problem) override;
    int frame_count() const override { return frame_count_; }
    // The animation's container names its length at the start, so libwebp
    // hands the file over only once it is whole: nothing before finish().
    std::size_t bytes_made() const override { return 0; }
    std::vector<std::uint8_t> take_bytes() override { return {}; }
    std::optional<std::vector<std::uint8_t>> finish(std::string& problem) override;

  private:
    // Hands argb_ to the encoder, shown from the end of the last frame for
    // `delay` hundredths.
    bool add_argb(int delay, std::string& problem);
    bool fail(const std::string& what, std::string& problem);

    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int width_;
    int height_;
    std::vector<std::uint32_t> argb_;  // the frame, 0xAARRGGBB, row by row
    int frame_count_ = 0;
    std::int64_t elapsed_ms_ = 0;  // where the next frame starts
    bool failed_ = false;
};

std::unique_ptr<FrameEncoder> make_webp_frame_encoder(int width, int height,
                                                      std::span<const std::uint32_t> colours);

}  // namespace linetrail::host
