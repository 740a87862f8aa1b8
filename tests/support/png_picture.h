// Reading a PNG back as RGB pixels, with what its header says, and comparing
// two pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace linetrail::test_support {

struct Picture {
    int width = 0;
    int height = 0;
    int bit_depth = 0;                  // from the IHDR chunk
    int colour_type = 0;                // from the IHDR chunk: 2 is RGB
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Picture&) const = default;
};

// The picture as libpng decodes it; nullopt when the file is missing,
// incomplete or not a PNG, or its header and picture disagree on the size,
// with `problem` (when given) saying which.
std::optional<Picture> read_png(const std::string& path, std::string* problem = nullptr);

// The distinct colours of a picture, in ascending order.
std::vector<std::uint32_t> colours_of(const Picture& picture);

// Empty when the pictures are equal pixel for pixel; otherwise what differs:
// the sizes, or how many pixels, the first of them, and whether the two
// pictures at least have the same pattern of colours (one colour of one
// always where one colour of the other is).
std::string describe_difference(const Picture& actual, const Picture& expected);

// Empty when `picture` is `screen` drawn at the picture's size: every pixel
// of the picture that lies wholly inside one pixel of the screen scaled to
// that size has that pixel's colour. A pixel across the edge of two is left
// out, since scalers differ in which of the two it shows; at a whole
// multiple, and at the screen's own size, none is. Otherwise what differs:
// how many pixels, and the first of them.
std::string describe_scaled_difference(const Picture& picture, const Picture& screen);

}  // namespace linetrail::test_support
