// Makes the desktop icon from the program's own screen: the run seeded with
// 37 after some thousand steps, at 4:3 in a square of black, each icon pixel
// lit in the colour of the first lit screen pixel under it, so one-pixel
// lines survive the shrinking.
//
//   linetrail_make_icon SIZE FILE.png
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "host/files/png_encoder.h"
#include "host/scripted_run/scripted_run.h"
#include "pc/virtual_pc.h"

namespace {

constexpr std::uint32_t kStepsShown = 2500;

linetrail::pc::Screen screen_after_steps(std::uint32_t steps) {
    linetrail::pc::VirtualPc::Config config;
    config.start_time = {12, 0, 37, 0};
    linetrail::pc::VirtualPc pc(config);
    linetrail::host::ScriptedRun({}, steps).run(pc);
    linetrail::pc::Screen screen;
    pc.render(screen);
    return screen;
}

// The screen shrunk into a `size` square: 4:3, centred, bars black.
linetrail::pc::Screen icon_of(const linetrail::pc::Screen& screen, int size) {
    linetrail::pc::Screen icon;
    icon.width = icon.height = size;
    icon.pixels.assign(static_cast<std::size_t>(size) * size, 0);
    const int height = size * 3 / 4;
    const int top = (size - height) / 2;
    for (int y = 0; y < height; ++y) {
        const int row_begin = y * screen.height / height;
        const int row_end = std::max(row_begin + 1, (y + 1) * screen.height / height);
        for (int x = 0; x < size; ++x) {
            const int column_begin = x * screen.width / size;
            const int column_end = std::max(column_begin + 1, (x + 1) * screen.width / size);
            std::uint32_t colour = 0;
            for (int row = row_begin; row < row_end && colour == 0; ++row) {
                for (int column = column_begin; column < column_end && colour == 0; ++column) {
                    colour = screen.at(column, row);
                }
            }
            icon.pixels[static_cast<std::size_t>(top + y) * size + x] = colour;
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: linetrail_make_icon SIZE FILE.png\n";
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::cerr << "linetrail_make_icon: SIZE must be from 16 to 1024\n";
        return 2;
    }
    std::string problem;
    const auto png = linetrail::host::encode_png(icon_of(screen_after_steps(kStepsShown), size), problem);
    if (!png) {
        std::cerr << "linetrail_make_icon: " << problem << '\n';
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    if (!out) {
        std::cerr << "linetrail_make_icon: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
