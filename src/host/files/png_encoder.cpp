/*
 * Builds a PNG in memory through libpng's simplified interface: screen_rgb() checks and unpacks
 * the pixels, one call measures the file and a second writes it.
 */
#include "host/files/png_encoder.h"

#include <png.h>

#include "host/files/screen_rgb.h"

namespace linetrail::host {

std::optional<std::vector<std::uint8_t>> encode_png(const pc::Screen& screen, std::string& problem) {
    std::vector<std::uint8_t> rgb;
    // Rows are packed without lead bytes, which matches the row stride of 0 passed below: libpng
    // then takes each row as width times 3 bytes.
    if (!screen_rgb(screen, 0, rgb, problem)) return std::nullopt;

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
    // The writing call sets size to the bytes it really used, so any surplus is cut off.
    file.resize(size);
    return file;
}

}  // namespace linetrail::host
