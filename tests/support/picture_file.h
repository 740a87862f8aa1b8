// A picture file as an independent decoder (Pillow, from Debian's
// python3-pil) reads it: its size and the colours in it. For pictures that
// may be in any format Pillow knows, and for checks that must not share a
// decoder with the program.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace linetrail::test_support {

struct PictureSummary {
    int width = 0;
    int height = 0;
    std::set<std::uint32_t> colours;  // 0xRRGGBB
};

// Empty when the file could not be read as a picture.
std::optional<PictureSummary> summarise_picture(const std::string& path);

}  // namespace linetrail::test_support
