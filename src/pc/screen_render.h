// The picture an adapter sends to its monitor, made from its memory and
// registers alone.
#pragma once

#include "pc/cga.h"
#include "pc/mda.h"

namespace linetrail::pc {

struct Screen;

// 320x200 or 640x200, as the mode-control register says.
void render_cga(const Cga& cga, Screen& screen);
// 720x350 on a green monochrome screen.
void render_mda(const Mda& mda, Screen& screen);

}  // namespace linetrail::pc
