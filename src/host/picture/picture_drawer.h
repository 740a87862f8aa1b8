// The monitor's picture drawn into a window's own 32-bit pixels frame after
// frame: only what changed since the frame before, and the few rectangles
// to put on screen to show it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/picture/covering_rects.h"
#include "host/picture/monitor_picture.h"
#include "host/picture/picture_scaler.h"
#include "host/picture/window_layout.h"

namespace linetrail::host {

// What a window's pixels are: `width` x `height`, `pitch` pixels a row, each
// ORed with `extra_bits` (an alpha channel).
struct WindowPixels {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::uint32_t extra_bits = 0;
};

class PictureDrawer {
  public:
    // Pixels a rectangle put may take in besides what changed, to save
    // another request to the display server: about a 64x64 square.
    static constexpr long long kPutSlack = 4096;

    // Draws `picture` at `place` into `window`: all of it, with black bars,
    // when `whole`, else only its changed_areas(). Returns the rectangles of
    // the window to put on screen (none when nothing changed).
    const std::vector<PictureRect>& draw(const MonitorPicture& picture, bool whole, const PictureRect& place,
                                         const WindowPixels& window);

  private:
    PictureScaler scaler_;
    std::vector<PictureRect> drawn_;
    RectCover cover_;
};

}  // namespace linetrail::host
