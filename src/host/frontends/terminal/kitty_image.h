// The picture through the kitty graphics protocol: one image, sent whole
// once as zlib-compressed RGB and placed at the cursor, then kept up to date
// by blending an overlay of only the pixels that changed into it, so the terminal holds
// one image however long the run goes. Every command asks for no reply (q=2):
// replies would arrive among the keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/picture/window_layout.h"
#include "pc/screen.h"

namespace linetrail::host {

// The one image's id: ours, in the terminal's alternate screen.
inline constexpr int kKittyImageId = 1;

// The whole of `screen`, each pixel `scale_x` x `scale_y`, as image
// kKittyImageId shown at the cursor (which stays where it is), replacing
// what that image was.
void append_kitty_image(const pc::Screen& screen, int scale_x, int scale_y, std::string& out);

// The pixels of `area` (in `screen`'s own pixels) flagged in `drawn` (a
// flag a pixel of `screen`) written into the image append_kitty_image() made
// of it at the same scale; the rest of the area, transparent, stays as it
// was. Mostly transparent, it compresses to little.
void append_kitty_overlay(const pc::Screen& screen, int scale_x, int scale_y, PictureRect area,
                          const std::vector<std::uint8_t>& drawn, std::string& out);

// Deletes the image and frees its memory in the terminal.
void append_kitty_delete(std::string& out);

}  // namespace linetrail::host
