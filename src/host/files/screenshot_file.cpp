/*
 * Picks a name from the clock through the caller's folder functions, then renders, scales, encodes
 * and writes the picture; a failed encoding or write leaves its reason in the result and the path
 * empty.
 */
#include "host/files/screenshot_file.h"

#include <ctime>

#include "host/files/output_file.h"
#include "host/files/png_encoder.h"
#include "host/picture/scaled_screen.h"

namespace linetrail::host {

std::string new_file_path_in(const PictureFolder& folder, std::string_view extension) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = screenshot_file_name(local);
    // Drops the four characters of ".png" so another extension can follow.
    const std::string stem = name.substr(0, name.size() - 4);
    std::string path = folder.path_of(stem + std::string(extension));
    // With the plain name and "-2" both taken, the stem gets "-3"; the numbers stop at 99.
    for (int copy = 2; folder.taken(path) && copy < 100; ++copy) {
        path = folder.path_of(stem + "-" + std::to_string(copy) + std::string(extension));
    }
    return path;
}

Screenshot save_screenshot_in(const pc::VirtualPc& pc, int scale, const PictureFolder& folder) {
    Screenshot shot;
    const std::string path = new_file_path_in(folder, ".png");

    pc::Screen screen;
    pc.render(screen);
    pc::Screen shown;
    scale_screen(screen, scale, shown);
    const auto png = encode_png(shown, shot.problem);
    if (!png) return shot;
    shot.problem = write_whole_file(path, *png);
    if (shot.problem.empty()) shot.path = path;
    return shot;
}

}  // namespace linetrail::host
