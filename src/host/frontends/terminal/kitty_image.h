// The picture through the kitty graphics protocol: one image, sent whole
// once as zlib-compressed RGB and placed at the cursor, then kept up to date
// by writing only the rectangles that changed into it, so the terminal holds
// one image however long the run goes. Every command asks for no reply (q=2):
// replies would arrive among the keys.
#pragma once

#include <string>

#include "host/picture/window_layout.h"
#include "pc/screen.h"

namespace linetrail::host {

// The one image's id: ours, in the terminal's alternate screen.
inline constexpr int kKittyImageId = 1;

// The whole of `screen`, each pixel `scale_x` x `scale_y`, as image
// kKittyImageId shown at the cursor (which stays where it is), replacing
// what that image was.
void append_kitty_image(const pc::Screen& screen, int scale_x, int scale_y, std::string& out);

// `area` (in the scaled picture's pixels) of `screen` written into the
// image append_kitty_image() made of it at the same scale.
void append_kitty_area(const pc::Screen& screen, int scale_x, int scale_y, PictureRect area,
                       std::string& out);

// Deletes the image and frees its memory in the terminal.
void append_kitty_delete(std::string& out);

}  // namespace linetrail::host
