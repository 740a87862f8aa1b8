// A graphics mode's picture as its pixel values and the colours they show:
// what video memory holds, at the mode's own size, before any colour is
// looked up. An encoder that keeps a colour table takes it as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "host/picture/picture_scaler.h"
#include "pc/adapter_palette.h"

namespace linetrail::host {

struct IndexedFrame {
    int width = 0;  // 320 or 640
    int height = 0;
    std::vector<std::uint8_t> values;  // width x height, row by row, each below palette.count
    pc::GraphicsPalette palette;
    // Rows that may differ from the frame before; every row when the size,
    // the palette or where the picture starts changed.
    RowSpan changed;
};

}  // namespace linetrail::host
