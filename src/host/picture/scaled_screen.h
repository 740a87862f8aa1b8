// The monitor's picture as a window shows it at a whole scale: the 4:3
// picture at N times 320x240, each pixel its exact colour. For the files
// that keep what the user saw (a snapshot, F12).
#pragma once

#include "pc/screen.h"

namespace linetrail::host {

// `screen` at `scale` times 320x240 into `scaled`; `screen` as it is (the
// video mode's own pixels) when `scale` is 0.
void scale_screen(const pc::Screen& screen, int scale, pc::Screen& scaled);

}  // namespace linetrail::host
