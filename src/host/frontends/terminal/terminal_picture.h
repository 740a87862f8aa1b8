// What the terminal shows, cell by cell: the monitor's braille picture in the
// middle of the terminal, or, in a terminal too small for it, one line that
// says how large it must be.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/frontends/terminal/braille_image.h"
#include "host/frontends/terminal/cell_frame.h"
#include "host/terminal_io/terminal_colours.h"
#include "host/terminal_io/terminal_device.h"

namespace linetrail::host {

// Whether a terminal of `size` is large enough for the picture.
bool fits_picture(TerminalSize size);

// `image` centred in a terminal of `size`; the cells around it keep the
// terminal's own colours.
void compose_picture(const BrailleImage& image, TerminalSize size, ColourDepth depth, CellFrame& frame);

// Composes again only the cells of `image` in `spans` into `frame`, which
// compose_picture() made of the same size of image and terminal and the same
// background; sets `frame_spans` to where they are in the terminal.
void compose_picture_cells(const BrailleImage& image, TerminalSize size, ColourDepth depth,
                           const std::vector<CellSpan>& spans, CellFrame& frame,
                           std::vector<CellSpan>& frame_spans);

// Puts `hint` on the line under `image` as compose_picture() placed it, when
// there is a line there and the hint fits in it; whether it did.
bool compose_hint_below(const BrailleImage& image, TerminalSize size, std::string_view hint,
                        CellFrame& frame);

// The line shown in a terminal that is too small: as much as fits in its
// width, always the size it needs while that fits.
std::string too_small_message(TerminalSize size);
void compose_too_small(TerminalSize size, CellFrame& frame);

}  // namespace linetrail::host
