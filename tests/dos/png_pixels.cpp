/*
 * Turns PNG files into pictures of 0xRRGGBB pixels and puts the difference between two pictures
 * into words. A file that read_png cannot load comes back as nullopt. describe_difference compares
 * the sizes first, because its pixel loop and same_colour_pattern walk both pixel lists with one
 * index.
 */
#include "png_pixels.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace linetrail::dos_test {

std::optional<Picture> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // The format is set before PNG_IMAGE_SIZE is used, since the size depends on it: RGB takes
    // three bytes a pixel, and libpng converts files stored in another form.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] =
            (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    }
    return picture;
}

// The set makes the list ascending, with no colour twice.
std::vector<std::uint32_t> colours_of(const Picture& picture) {
    const std::set<std::uint32_t> distinct(picture.pixels.begin(), picture.pixels.end());
    return {distinct.begin(), distinct.end()};
}

namespace {

std::string hex(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
}

// True when a one-to-one map between the two pictures' colours turns one
// into the other.
bool same_colour_pattern(const Picture& a, const Picture& b) {
    // One map alone would let two colours merge: red, green against blue, blue passes forward, but
    // backward already ties blue to red when green comes.
    std::map<std::uint32_t, std::uint32_t> forward;
    std::map<std::uint32_t, std::uint32_t> backward;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        // emplace leaves an existing entry alone, so the check below is against the first pairing
        // of each colour.
        const auto [f, new_f] = forward.emplace(a.pixels[i], b.pixels[i]);
        const auto [r, new_r] = backward.emplace(b.pixels[i], a.pixels[i]);
        if (f->second != b.pixels[i] || r->second != a.pixels[i]) return false;
    }
    return true;
}

}  // namespace

// An empty string means that the pictures are equal.
std::string describe_difference(const Picture& actual, const Picture& expected) {
    std::ostringstream out;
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
    // Pixels lie row by row: index 645 in a picture 320 wide is x 5, y 2.
    const int x = static_cast<int>(first % static_cast<std::size_t>(actual.width));
    const int y = static_cast<int>(first / static_cast<std::size_t>(actual.width));
    out << differing << " pixels differ; the first at (" << x << ", " << y << "): " << hex(actual.at(x, y))
        << ", expected " << hex(expected.at(x, y)) << "; the colour pattern is "
        << (same_colour_pattern(actual, expected) ? "the same (only the colour values differ)" : "different");
    return out.str();
}

}  // namespace linetrail::dos_test
