/*
 * Picks a recording's encoder by walking a table that pairs each format with a maker function, and
 * passes the size and colours on to the first maker that matches.
 */
#include "host/recording/frame_encoders.h"

#include "host/recording/gif_frame_encoder.h"
#ifdef LINETRAIL_WEBP
#include "host/recording/webp_frame_encoder.h"
#endif

namespace linetrail::host {
namespace {

using MakeEncoder = std::unique_ptr<FrameEncoder> (*)(int width, int height,
                                                      std::span<const std::uint32_t> colours);

struct EncoderRow {
    RecordingFormat format;
    MakeEncoder make;
};

constexpr EncoderRow kEncoders[] = {
    {RecordingFormat::gif, make_gif_frame_encoder},
#ifdef LINETRAIL_WEBP
    {RecordingFormat::webp, make_webp_frame_encoder},
#endif
};

}  // namespace

std::unique_ptr<FrameEncoder> make_frame_encoder(RecordingFormat format, int width, int height,
                                                 std::span<const std::uint32_t> colours) {
    for (const EncoderRow& row : kEncoders) {
        if (row.format == format) return row.make(width, height, colours);
    }
    // No row matched, as for webp in a build without LINETRAIL_WEBP, so a caller has to test for
    // null.
    return nullptr;
}

}  // namespace linetrail::host
