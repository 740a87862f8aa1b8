// The picture an adapter sends to its monitor, made from its memory and
// registers alone.
#pragma once

#include "pc/cga.h"
#include "pc/mda.h"

namespace linetrail::pc {

struct Screen;

// 320x200 or 640x200, as the mode-control register says.
void render_cga(const Cga& cga, Screen& screen);
// Only rows [first_row, end_row) and columns [first_column, end_column) of
// a graphics mode's picture (columns in the picture's pixels, widened to
// whole bytes of video memory), into a `screen` that holds that mode's
// picture already (the rest is left as it is); false, with nothing drawn,
// when the adapter is not showing a graphics mode or `screen` is not its size.
bool render_cga_area(const Cga& cga, Screen& screen, int first_row, int end_row, int first_column,
                     int end_column);
// 720x350 on a green monochrome screen.
void render_mda(const Mda& mda, Screen& screen);

}  // namespace linetrail::pc
