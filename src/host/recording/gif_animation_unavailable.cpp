// A build without a GIF encoder (Windows: there is no giflib for it). The
// command line refuses --record there before anything runs; should an
// animation be asked for all the same, it fails with a reason.
#include "host/recording/gif_animation.h"

namespace linetrail::host {

struct GifAnimation::Encoder {};

GifAnimation::GifAnimation(int width, int height, std::span<const std::uint32_t> colours)
    : width_(width), height_(height), colours_(colours.begin(), colours.end()) {}

GifAnimation::~GifAnimation() = default;

bool GifAnimation::fail(const std::string& what, std::string& problem) {
    failed_ = true;
    problem = "cannot make the GIF: " + what;
    return false;
}

bool GifAnimation::add_frame(const pc::Screen&, int, std::string& problem) {
    return fail("this build has no GIF encoder", problem);
}

std::size_t GifAnimation::bytes_made() const {
    return 0;
}

std::vector<std::uint8_t> GifAnimation::take_bytes() {
    return {};
}

std::optional<std::vector<std::uint8_t>> GifAnimation::finish(std::string& problem) {
    fail("this build has no GIF encoder", problem);
    return std::nullopt;
}

}  // namespace linetrail::host
