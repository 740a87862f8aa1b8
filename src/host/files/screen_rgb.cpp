/*
 * Checks a screen's dimensions against its pixels and unpacks them into RGB bytes for the PNG
 * encoders, replacing what the output vector held.
 */
#include "host/files/screen_rgb.h"

namespace linetrail::host {

bool screen_rgb(const pc::Screen& screen, std::size_t row_lead, std::vector<std::uint8_t>& rgb,
                std::string& problem) {
    const std::size_t pixel_count =
        static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height);
    // This keeps the pixel indexing below in bounds. A negative dimension makes pixel_count
    // meaningless, so the signs are tested as well.
    if (screen.width <= 0 || screen.height <= 0 || screen.pixels.size() != pixel_count) {
        problem = "the screen has no picture to write";
        return false;
    }
    rgb.clear();
    rgb.reserve(pixel_count * 3 + row_lead * static_cast<std::size_t>(screen.height));
    for (int y = 0; y < screen.height; ++y) {
        rgb.insert(rgb.end(), row_lead, 0);
        for (int x = 0; x < screen.width; ++x) {
            const std::uint32_t pixel = screen.pixels[static_cast<std::size_t>(y) * screen.width + x];
            // The casts keep the low 8 bits of each shift: 0xAA5500 becomes AA, 55, 00.
            rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
            rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
            rgb.push_back(static_cast<std::uint8_t>(pixel));
        }
    }
    return true;
}

}  // namespace linetrail::host
