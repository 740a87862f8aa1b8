/*
 * Tells from a file name's extension which format it promises. The text after the last dot is
 * lower-cased and looked up in a fixed table; a name without a usable extension or with an
 * unlisted one gives null.
 */
#include "host/config/file_formats.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace linetrail::host {
namespace {

struct Format {
    std::string_view extension;  // lower case, without the dot
    const char* what;
};

// Extensions must be in lower case here, or the lookup can't match them. The phrases are string
// literals, so the pointer handed out stays valid.
constexpr Format kFormats[] = {
    {"png", "a PNG picture"},     {"apng", "an animated PNG"},  {"gif", "a GIF picture"},
    {"jpg", "a JPEG picture"},    {"jpeg", "a JPEG picture"},   {"jpe", "a JPEG picture"},
    {"jfif", "a JPEG picture"},   {"jxl", "a JPEG XL picture"}, {"webp", "a WebP picture"},
    {"avif", "an AVIF picture"},  {"heic", "a HEIF picture"},   {"heif", "a HEIF picture"},
    {"bmp", "a BMP picture"},     {"tif", "a TIFF picture"},    {"tiff", "a TIFF picture"},
    {"ppm", "a Netpbm picture"},  {"pgm", "a Netpbm picture"},  {"pbm", "a Netpbm picture"},
    {"pnm", "a Netpbm picture"},  {"tga", "a TGA picture"},     {"ico", "an icon"},
    {"svg", "an SVG drawing"},    {"mp4", "an MP4 video"},      {"m4v", "an MP4 video"},
    {"mkv", "a Matroska video"},  {"webm", "a WebM video"},     {"avi", "an AVI video"},
    {"mov", "a QuickTime video"}, {"ogv", "an Ogg video"},
};

}  // namespace

const char* format_named_by(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    // ".png" alone, or "dir.png/x", is no extension.
    if (dot == std::string_view::npos || dot + 1 >= name.size() || dot == 0) return nullptr;
    // The dot must lie in the last path component and not open it: in "dir/.png" the slash is at 3
    // and the dot at 4, so the result is null.
    if (slash != std::string_view::npos && (dot < slash || dot == slash + 1)) return nullptr;
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Format& format : kFormats) {
        if (format.extension == extension) return format.what;
    }
    return nullptr;
}

}  // namespace linetrail::host
