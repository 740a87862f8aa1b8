/*
 * Decodes an xwd dump held in memory into one 0xRRGGBB number per pixel. read_xwd loads the
 * header, rejects layouts it cannot handle, locates the pixel data behind the colour map and
 * checks its length before indexing into it. Each pixel is then assembled in the dump's byte order
 * and split by the header's colour masks.
 */
#include "xwd_image.h"

#include <bit>

namespace linetrail::test_support {
namespace {

// Header fields, each a 32-bit big-endian number, in file order.
enum Field {
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColourCount,
    // Set by hand because the header has five more fields than are named here; 25 fields make 100
    // bytes.
    kFieldCount = 25,
};
// Z format stores each pixel's bytes together, not as separate bit planes, which the decoding loop
// depends on.
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColour = 4;
constexpr std::uint32_t kDirectColour = 5;  // Xvfb's usual visual: an identity colour map
constexpr std::size_t kColourEntryBytes = 12;

std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended and filling the higher bits. The
    // caller ensures that four bytes exist at `at`.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The 8-bit channel a mask selects.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // An empty mask would give a shift of 32, undefined for a 32-bit value, and a division by zero
    // below.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    // Wide channels lose their low bits: ten bits, 1023 >> 2 = 255. Narrow ones are stretched to
    // the full range: five bits, 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
    return bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1);
}

}  // namespace

std::optional<XwdImage> read_xwd(std::string_view bytes, std::string& problem) {
    if (bytes.size() < kFieldCount * 4) {
        problem = "too short for a header";
        return std::nullopt;
    }
    std::uint32_t field[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i) field[i] = big_endian(bytes, static_cast<std::size_t>(i) * 4);
    if (field[kFileVersion] != 7 || field[kPixmapFormat] != kZPixmap ||
        (field[kVisualClass] != kTrueColour && field[kVisualClass] != kDirectColour)) {
        problem = "not a true-colour pixmap dump";
        return std::nullopt;
    }
    XwdImage image;
    image.width = static_cast<int>(field[kPixmapWidth]);
    image.height = static_cast<int>(field[kPixmapHeight]);
    const std::size_t line = field[kBytesPerLine];
    // Depth-24 dumps of a whole screen may say 24 bits per pixel while
    // storing 32; the line length tells.
    const std::size_t pixel_bytes = image.width > 0 ? line / static_cast<std::size_t>(image.width) : 0;
    // A line of 4096 bytes for 1024 pixels gives 4 bytes each, whatever the header says. Zero
    // width gives 0 and is refused here.
    if (field[kBitsPerPixel] < 24 || (pixel_bytes != 3 && pixel_bytes != 4)) {
        problem = "unsupported " + std::to_string(field[kBitsPerPixel]) + " bits per pixel";
        return std::nullopt;
    }
    // The header size field includes the window name after the fixed fields. A size of 108 with
    // 256 colours puts the first pixel at 108 + 256 * 12 = 3180.
    const std::size_t start = field[kHeaderSize] + field[kColourCount] * kColourEntryBytes;
    if (start + line * static_cast<std::size_t>(image.height) > bytes.size()) {
        problem = "pixels cut short";
        return std::nullopt;
    }
    // This governs pixel data alone; header fields are big-endian either way.
    const bool most_significant_first = field[kByteOrder] == 1;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at =
                start + static_cast<std::size_t>(y) * line + static_cast<std::size_t>(x) * pixel_bytes;
            std::uint32_t pixel = 0;
            for (std::size_t i = 0; i < pixel_bytes; ++i) {
                const std::uint32_t byte = static_cast<unsigned char>(bytes[at + i]);
                // Bytes 33 22 11 00 with the least significant first make 0x00112233; with the
                // most significant first, 00 11 22 33 makes the same number.
                pixel |= most_significant_first ? byte << (8 * (pixel_bytes - 1 - i)) : byte << (8 * i);
            }
            // Bits outside the three masks, such as an unused fourth byte, drop out here. The
            // index matches XwdImage::at.
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                channel(pixel, field[kRedMask]) << 16 | channel(pixel, field[kGreenMask]) << 8 |
                channel(pixel, field[kBlueMask]);
        }
    }
    return image;
}

}  // namespace linetrail::test_support
