// Which of the writer's colour passes writes each changed cell. A cell of a
// colour goes in that colour's pass. A space shows no foreground, so any
// pass may write it: it goes with a coloured cell beside it (the pass that
// comes first, when it touches two), and so joins that cell's run instead
// of costing a cursor move of its own; a run of spaces with no coloured cell
// beside it goes with the changed cell nearest it in reading order, most
// likely on the same line of the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "host/frontends/terminal/cell_frame.h"

namespace linetrail::host {

struct CellPlace {
    int column = 0;
    int row = 0;
};

class ColourPasses {
  public:
    // For each of `changed` (in reading order, each a cell of `frame`), the
    // index in `colours` of the pass that writes it; every coloured cell's
    // colour must be among `colours`, which must not be empty.
    const std::vector<std::uint32_t>& choose(const std::vector<CellPlace>& changed, const CellFrame& frame,
                                             const std::vector<TerminalColour>& colours);

  private:
    std::vector<std::uint32_t> pass_of_;
    std::vector<std::size_t> next_coloured_;  // the first coloured one from each on
};

}  // namespace linetrail::host
