// What a window puts on screen after drawing many small rectangles: fewer,
// larger ones that hold them all. The pixels they take in besides are the
// window's own already, and putting a few of them again costs the display
// server less than another request.
#pragma once

#include <vector>

#include "host/picture/window_layout.h"

namespace linetrail::host {

class RectCover {
  public:
    // Rectangles that together hold every rectangle of `drawn` (ordered by
    // their tops). A rectangle takes in the next one it touches or overlaps
    // while their bounding box holds at most `slack` pixels not drawn.
    const std::vector<PictureRect>& cover(const std::vector<PictureRect>& drawn, long long slack);

  private:
    std::vector<PictureRect> rects_;
    // The pixels drawn in each of them (counted twice where two drawn
    // overlap, which only makes a box look fuller than it is).
    std::vector<long long> filled_;
};

}  // namespace linetrail::host
