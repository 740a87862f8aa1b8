// Writes the desktop icon at one size as a PNG.
//
//   linetrail_make_icon SIZE FILE.png
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "host/files/png_encoder.h"
#include "host/icon/icon_drawing.h"

// The drawn icon is copied into a Screen, the form the PNG encoder takes; exit status 2 means bad
// arguments, 1 a failed encode or write.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: linetrail_make_icon SIZE FILE.png\n";
        return 2;
    }
    // atoi gives 0 for text with no leading number, so "abc" is turned away by the range check.
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::cerr << "linetrail_make_icon: SIZE must be from 16 to 1024\n";
        return 2;
    }
    const linetrail::host::IconPicture icon = linetrail::host::draw_icon(size);
    linetrail::pc::Screen picture;
    picture.width = picture.height = icon.size;
    picture.pixels = icon.pixels;
    std::string problem;
    const auto png = linetrail::host::encode_png(picture, problem);
    if (!png) {
        std::cerr << "linetrail_make_icon: " << problem << '\n';
        return 1;
    }
    // Opened only once encoding has succeeded, because trunc empties an existing file.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // A failed open also sets the stream's fail state, so it ends up here too.
    if (!out) {
        std::cerr << "linetrail_make_icon: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
