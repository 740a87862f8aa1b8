/*
 * Decodes PNG files to one 0xRRGGBB value a pixel and describes how two pictures differ.
 * `read_png` takes size, depth and colour type straight from the header bytes, lets libpng decode
 * to 8-bit RGB and checks the two sizes against each other. Both describing functions give an
 * empty string for a match: one compares pixel by pixel at equal size, the other compares a scaled
 * picture with its source, using only pixels that lie wholly inside a single source pixel.
 */
#include "png_picture.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

#include "file_contents.h"

namespace linetrail::test_support {
namespace {

std::uint32_t big_endian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // The caller must make sure that `at + 3` is inside `bytes`; 00 00 02 80 gives 640.
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

std::optional<Picture> failed(std::string* problem, const std::string& why) {
    if (problem != nullptr) *problem = why;
    return std::nullopt;
}

}  // namespace

std::optional<Picture> read_png(const std::string& path, std::string* problem) {
    // The header as the file format lays it out, read apart from libpng: 8
    // signature bytes, then the IHDR chunk (length, type, width, height, bit
    // depth, colour type, ...).
    const std::vector<std::uint8_t> file = read_bytes(path);
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 is signature 8, length 4, type 4, data 13 and checksum 4, so the fixed offsets below, up
    // to 25, are in range.
    if (file.size() < 33 || !std::equal(kSignature.begin(), kSignature.end(), file.begin()) ||
        std::string(file.begin() + 12, file.begin() + 16) != "IHDR") {
        return failed(problem, "not a PNG file: " + path);
    }
    Picture picture;
    const int header_width = static_cast<int>(big_endian32(file, 16));
    const int header_height = static_cast<int>(big_endian32(file, 20));
    // Taken from the header because the decoded pixels are 8-bit RGB whatever the file stores.
    picture.bit_depth = file[24];
    picture.colour_type = file[25];

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return failed(problem, image.message);
    // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // Row stride 0 asks for rows without padding, which lets the loop below walk the buffer in
    // threes.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        return failed(problem, why);
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    if (picture.width != header_width || picture.height != header_height) {
        return failed(problem, "header and picture disagree on the size");
    }
    picture.pixels.reserve(rgb.size() / 3);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        picture.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    return picture;
}

std::vector<std::uint32_t> colours_of(const Picture& picture) {
    // The set drops repeats and sorts, so the result is in ascending order.
    const std::set<std::uint32_t> distinct(picture.pixels.begin(), picture.pixels.end());
    return {distinct.begin(), distinct.end()};
}

namespace {

std::string hex(std::uint32_t colour) {
    // Room for six digits and the final null, enough for colours up to 0xFFFFFF.
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
}

// True when a one-to-one map between the two pictures' colours turns one
// into the other.
bool same_colour_pattern(const Picture& a, const Picture& b) {
    std::map<std::uint32_t, std::uint32_t> forward;
    std::map<std::uint32_t, std::uint32_t> backward;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        // `emplace` keeps an existing entry, so a colour stays tied to its first partner. The
        // backward map catches merging: green and then red, both against black, pass forward, but
        // black is tied to green and fails on red.
        const auto [f, new_f] = forward.emplace(a.pixels[i], b.pixels[i]);
        const auto [r, new_r] = backward.emplace(b.pixels[i], a.pixels[i]);
        if (f->second != b.pixels[i] || r->second != a.pixels[i]) return false;
    }
    return true;
}

}  // namespace

std::string describe_difference(const Picture& actual, const Picture& expected) {
    std::ostringstream out;
    // Checked first, as the loops below index both pictures by the same position.
    if (actual.width != expected.width || actual.height != expected.height) {
        out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
            << expected.height;
        return out.str();
    }
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        if (actual.pixels[i] == expected.pixels[i]) continue;
        if (differing++ == 0) first = i;
    }
    if (differing == 0) return {};
    // With a width of 320, index 645 is x 5, y 2.
    const int x = static_cast<int>(first % static_cast<std::size_t>(actual.width));
    const int y = static_cast<int>(first / static_cast<std::size_t>(actual.width));
    out << differing << " pixels differ; the first at (" << x << ", " << y << "): " << hex(actual.at(x, y))
        << ", expected " << hex(expected.at(x, y)) << "; the colour pattern is "
        << (same_colour_pattern(actual, expected) ? "the same (only the colour values differ)" : "different");
    return out.str();
}

namespace {

// The pixel of a source `source_size` pixels long that holds the whole of
// pixel `at` of the same length drawn `size` pixels long; -1 when it lies
// across two.
int whole_source_pixel(int at, int size, int source_size) {
    // Drawing 320 pixels as 800, pixel 1 gives 320 / 800 = 0 and 639 / 800 = 0, so source pixel 0;
    // pixel 2 gives 640 / 800 = 0 and 959 / 800 = 1, so -1.
    const long long first = static_cast<long long>(at) * source_size / size;
    const long long last = (static_cast<long long>(at + 1) * source_size - 1) / size;
    return first == last ? static_cast<int>(first) : -1;
}

}  // namespace

std::string describe_scaled_difference(const Picture& picture, const Picture& screen) {
    if (picture.width <= 0 || picture.height <= 0 || screen.width <= 0 || screen.height <= 0)
        return "an empty picture";
    long long compared = 0;
    long long differing = 0;
    std::ostringstream first;
    for (int y = 0; y < picture.height; ++y) {
        const int source_y = whole_source_pixel(y, picture.height, screen.height);
        if (source_y < 0) continue;
        for (int x = 0; x < picture.width; ++x) {
            const int source_x = whole_source_pixel(x, picture.width, screen.width);
            if (source_x < 0) continue;
            ++compared;
            const std::uint32_t shown = picture.at(x, y);
            const std::uint32_t expected = screen.at(source_x, source_y);
            if (shown == expected) continue;
            if (differing++ == 0) {
                // `setw` holds for one value only and is repeated for both colours, while base,
                // case and fill persist; hence the switches to decimal for coordinates.
                first << std::hex << std::uppercase << std::setfill('0') << "the first at " << std::dec << x
                      << "," << y << " is " << std::hex << std::setw(6) << shown << ", not the screen's "
                      << std::setw(6) << expected << " (its pixel " << std::dec << source_x << "," << source_y
                      << ")";
            }
        }
    }
    // Without this a comparison of nothing would read as a match. It happens when a 320-pixel side
    // is drawn 160 long, since a drawn pixel then covers two.
    if (compared == 0) return "no pixel of the picture lies wholly inside one of the screen's";
    if (differing == 0) return "";
    std::ostringstream out;
    out << differing << " of " << compared << " pixels compared differ; " << first.str();
    return out.str();
}

}  // namespace linetrail::test_support
