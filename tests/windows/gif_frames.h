// The frames of a GIF as a viewer shows them, read by giflib: each frame
// left in place for the next, its transparent pixels showing the one before.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace linetrail::test_support {

struct GifFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
    int delay = 0;                      // in hundredths of a second
    bool operator==(const GifFrame&) const = default;
};

// Calls `visit` with each frame in turn, numbered from 0, until it answers
// false. False when giflib cannot read the file.
bool visit_gif_frames(const std::string& path,
                      const std::function<bool(int index, const GifFrame& frame)>& visit);

// Every frame; empty when giflib cannot read the file.
std::vector<GifFrame> gif_frames(const std::string& path);

}  // namespace linetrail::test_support
