// A frame told by a 64-bit digest of its size and its pixels (0xRRGGBB,
// row by row): what RetroArch was handed and what the test's own front end
// saw, compared without keeping every frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace linetrail::test_support {

class FrameDigest {
  public:
    FrameDigest(unsigned width, unsigned height) {
        add(width);
        add(height);
    }
    void add_byte(std::uint8_t byte) {
        value_ ^= byte;
        value_ *= 0x100000001B3ull;  // FNV-1a
    }
    void add(std::uint32_t word) {
        for (int i = 0; i < 4; ++i) add_byte(static_cast<std::uint8_t>(word >> (8 * i)));
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// Rows `pitch` bytes apart, the top byte of each pixel (unused in XRGB8888)
// left out.
inline std::uint64_t digest_of_frame(const void* data, unsigned width, unsigned height, std::size_t pitch) {
    FrameDigest digest(width, height);
    for (unsigned y = 0; y < height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(data) + y * pitch;
        for (unsigned x = 0; x < width; ++x) {
            const std::uint8_t* pixel = row + 4 * x;
            digest.add(static_cast<std::uint32_t>(pixel[0] | pixel[1] << 8 | pixel[2] << 16));
        }
    }
    return digest.value();
}

}  // namespace linetrail::test_support
