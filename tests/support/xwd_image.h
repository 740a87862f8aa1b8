// Reads the X window dump format that xwd writes, for true- and
// direct-colour screens of depth 24, into 0xRRGGBB pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linetrail::test_support {

struct XwdImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row by row
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Nullopt, with the reason in `problem`, for any other kind of dump.
std::optional<XwdImage> read_xwd(std::string_view bytes, std::string& problem);

}  // namespace linetrail::test_support
