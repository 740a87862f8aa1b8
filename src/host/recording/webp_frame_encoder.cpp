/*
 * Turns frames into one animated WebP held in memory until the end. Both add_frame overloads write
 * into the shared pixel buffer argb_, then add_argb hands that buffer to libwebp with a start time
 * summed from the delays before it. finish() closes the last frame's time and returns the whole
 * file. failed_ guards every step: a failed setup, a refused frame or a call to finish() sets it,
 * and nothing is added afterwards.
 */
#include "host/recording/webp_frame_encoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <limits>

namespace linetrail::host {

// Holds the libwebp state that outlives a single call. The animation stays null until setup gets
// that far, so the destructor also suits a constructor that gave up early. The picture is not
// freed here because its pixels belong to argb_.
struct WebpFrameEncoder::Encoder {
    WebPAnimEncoder* animation = nullptr;
    WebPConfig config{};
    WebPPicture picture{};
    ~Encoder() {
        if (animation != nullptr) WebPAnimEncoderDelete(animation);
    }
};

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

}  // namespace

WebpFrameEncoder::WebpFrameEncoder(int width, int height, const WebpSettings& settings)
    : encoder_(std::make_unique<Encoder>()),
      width_(width),
      height_(height),
      argb_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kOpaque) {
    WebPAnimEncoderOptions options;
    // These initialisers return false when the libwebp in use does not match the headers' ABI. The
    // animation is then still null, and failed_ keeps later calls from reaching it.
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&encoder_->config) ||
        !WebPPictureInit(&encoder_->picture)) {
        failed_ = true;
        return;
    }
    options.anim_params.loop_count = 0;  // for ever, as the GIF
    options.anim_params.bgcolor = kOpaque;
    // Lossless every frame: a lossy one would smear the single pixels.
    options.allow_mixed = 0;
    options.minimize_size = 0;
    // kmax 0 puts no key frame after the first; else one at most that many
    // frames apart, and at least half as many as libwebp asks.
    options.kmax = settings.most_frames_between_keys;
    // With 0 this gives 1; with 9 it gives 5, so key frames would lie 5 to 9 frames apart.
    options.kmin = options.kmax / 2 + 1;
    encoder_->config.lossless = 1;
    // Without this, libwebp may change the colour values under fully transparent pixels.
    encoder_->config.exact = 1;
    encoder_->config.method = settings.method;
    encoder_->config.quality = static_cast<float>(settings.effort);
    encoder_->animation = WebPAnimEncoderNew(width, height, &options);
    if (encoder_->animation == nullptr) failed_ = true;
    // The picture is our own pixels, which the encoder copies from.
    WebPPicture& picture = encoder_->picture;
    // Makes libwebp read the argb pixels rather than YUV planes. The stride below counts pixels,
    // not bytes.
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    picture.argb = argb_.data();
    picture.argb_stride = width;
}

// Defined here because unique_ptr can only delete Encoder where the type is complete.
WebpFrameEncoder::~WebpFrameEncoder() = default;

bool WebpFrameEncoder::fail(const std::string& what, std::string& problem) {
    failed_ = true;
    problem = "cannot make the WebP: " + what;
    return false;
}

bool WebpFrameEncoder::add_frame(const pc::Screen& picture, int delay, std::string& problem) {
    if (failed_) return fail("the encoder could not be set up", problem);
    if (picture.width != width_ || picture.height != height_) return fail("a frame of another size", problem);
    // Sets the top byte whatever it held: 0x00AA5500 becomes 0xFFAA5500. The size check above
    // compares only the dimensions, so pixels must not hold more than width times height entries.
    std::transform(picture.pixels.begin(), picture.pixels.end(), argb_.begin(),
                   [](std::uint32_t colour) { return kOpaque | colour; });
    return add_argb(delay, problem);
}

bool WebpFrameEncoder::add_frame(const IndexedFrame& frame, int delay, std::string& problem) {
    if (failed_) return fail("the encoder could not be set up", problem);
    if (frame.width != width_ || frame.height != height_) return fail("a frame of another size", problem);
    // Only the rows that may have changed are looked up again.
    std::uint32_t colours[4] = {};
    for (int value = 0; value < frame.palette.count && value < 4; ++value)
        colours[value] = kOpaque | frame.palette.colours[static_cast<std::size_t>(value)];
    const auto width = static_cast<std::size_t>(width_);
    // The end row is exclusive: at width 320, rows 10 to 12 cover indices 3200 to 3839. Pixels
    // outside the range keep what the last frame put there, so a palette change shows only in rows
    // the range includes.
    const std::size_t end = static_cast<std::size_t>(frame.changed.end) * width;
    for (std::size_t at = static_cast<std::size_t>(frame.changed.begin) * width; at < end; ++at)
        argb_[at] = colours[frame.values[at] & 3];
    return add_argb(delay, problem);
}

bool WebpFrameEncoder::add_argb(int delay, std::string& problem) {
    constexpr std::int64_t kLatest = std::numeric_limits<int>::max();
    // libwebp takes the time as an int of milliseconds, which runs out at 2147483647, a little
    // under 25 days.
    if (elapsed_ms_ > kLatest) return fail("the animation is longer than 24 days", problem);
    encoder_->picture.argb = argb_.data();
    if (!WebPAnimEncoderAdd(encoder_->animation, &encoder_->picture, static_cast<int>(elapsed_ms_),
                            &encoder_->config)) {
        return fail(WebPAnimEncoderGetError(encoder_->animation), problem);
    }
    // Delays come in hundredths of a second: after a first frame with delay 5, the second starts
    // at 50 ms.
    elapsed_ms_ += static_cast<std::int64_t>(delay) * 10;
    ++frame_count_;
    return true;
}

std::optional<std::vector<std::uint8_t>> WebpFrameEncoder::finish(std::string& problem) {
    if (failed_) {
        fail("the encoder could not be set up", problem);
        return std::nullopt;
    }
    failed_ = true;  // no frames after this
    // The last delay may carry the sum past what an int holds, since add_argb checks only where a
    // frame starts.
    const int end = static_cast<int>(std::min<std::int64_t>(elapsed_ms_, std::numeric_limits<int>::max()));
    WebPData data;
    WebPDataInit(&data);
    // A null frame marks the end of the animation, and its time gives the last frame its duration.
    // It has to come before assembling.
    if (!WebPAnimEncoderAdd(encoder_->animation, nullptr, end, nullptr) ||
        !WebPAnimEncoderAssemble(encoder_->animation, &data)) {
        problem = std::string("cannot make the WebP: ") + WebPAnimEncoderGetError(encoder_->animation);
        WebPDataClear(&data);
        return std::nullopt;
    }
    // Copied out first, because WebPDataClear frees the bytes libwebp allocated.
    std::vector<std::uint8_t> file(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return file;
}

std::unique_ptr<FrameEncoder> make_webp_frame_encoder(int width, int height, std::span<const std::uint32_t>) {
    return std::make_unique<WebpFrameEncoder>(width, height);
}

}  // namespace linetrail::host
