#include "host/files/png_encoder.h"

#include <png.h>

namespace linetrail::host {

std::optional<std::vector<std::uint8_t>> encode_png(const pc::Screen& screen, std::string& problem) {
    const std::size_t pixel_count =
        static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height);
    if (screen.width <= 0 || screen.height <= 0 || screen.pixels.size() != pixel_count) {
        problem = "the screen has no picture to write";
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixel_count * 3);
    for (const std::uint32_t pixel : screen.pixels) {
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<std::uint8_t>(pixel));
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(screen.width);
    image.height = static_cast<png_uint_32>(screen.height);
    image.format = PNG_FORMAT_RGB;
    // libpng's simple interface reports the size first, then fills the buffer.
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) {
        problem = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<std::uint8_t> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, rgb.data(), 0, nullptr)) {
        problem = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    file.resize(size);
    return file;
}

}  // namespace linetrail::host
