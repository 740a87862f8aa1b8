/*
 * Picks a pass for each changed cell in three sweeps over the list. The first looks up the colour
 * of every cell that is not a space, the second runs backward to record where the next coloured
 * cell is, and the third gives each run of spaces the pass of a neighbour. Both vectors are
 * members refilled on every call, so the returned reference shows these results only until the
 * next one.
 */
#include "host/frontends/terminal/colour_passes.h"

#include <algorithm>
#include <cstdlib>

namespace linetrail::host {

const std::vector<std::uint32_t>& ColourPasses::choose(const std::vector<CellPlace>& changed,
                                                       const CellFrame& frame,
                                                       const std::vector<TerminalColour>& colours) {
    const std::size_t count = changed.size();
    const auto is_space = [&](std::size_t i) {
        return frame.at(changed[i].column, changed[i].row).glyph == U' ';
    };
    pass_of_.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (is_space(i)) continue;
        const TerminalColour colour = frame.at(changed[i].column, changed[i].row).foreground;
        pass_of_[i] =
            static_cast<std::uint32_t>(std::find(colours.begin(), colours.end(), colour) - colours.begin());
    }
    // The extra last entry holds `count`, so the lookup at `end` stays in range when a run of
    // spaces closes the list, and reads as none after.
    next_coloured_.assign(count + 1, count);
    for (std::size_t i = count; i-- > 0;) next_coloured_[i] = is_space(i) ? next_coloured_[i + 1] : i;

    const auto beside = [&](std::size_t left, std::size_t right) {
        return changed[left].row == changed[right].row && changed[left].column + 1 == changed[right].column;
    };
    // Distance as if the rows were laid end to end: with 80 columns, column 78 of row 1 and column
    // 3 of row 2 are 5 apart.
    const auto reading_distance = [&](std::size_t a, std::size_t b) {
        return std::abs((changed[a].row - changed[b].row) * frame.columns + changed[a].column -
                        changed[b].column);
    };
    std::size_t last_coloured = count;  // none yet
    for (std::size_t begin = 0; begin < count;) {
        if (!is_space(begin)) {
            last_coloured = begin++;
            continue;
        }
        std::size_t end = begin + 1;  // the spaces side by side [begin, end)
        while (end < count && is_space(end) && beside(end - 1, end)) ++end;
        const bool left = begin > 0 && !is_space(begin - 1) && beside(begin - 1, begin);
        const bool right = end < count && !is_space(end) && beside(end - 1, end);
        std::uint32_t pass = 0;
        if (left && right) {
            pass = std::min(pass_of_[begin - 1], pass_of_[end]);
        } else if (left) {
            pass = pass_of_[begin - 1];
        } else if (right) {
            pass = pass_of_[end];
        } else {
            const std::size_t after = next_coloured_[end];
            const bool has_before = last_coloured < count;
            const bool has_after = after < count;
            // A tie goes to the cell before. With neither, the changed cells are all spaces and
            // pass 0 stands.
            if (has_before &&
                (!has_after || reading_distance(last_coloured, begin) <= reading_distance(end - 1, after))) {
                pass = pass_of_[last_coloured];
            } else if (has_after) {
                pass = pass_of_[after];
            }
        }
        std::fill(pass_of_.begin() + static_cast<std::ptrdiff_t>(begin),
                  pass_of_.begin() + static_cast<std::ptrdiff_t>(end), pass);
        begin = end;
    }
    return pass_of_;
}

}  // namespace linetrail::host
