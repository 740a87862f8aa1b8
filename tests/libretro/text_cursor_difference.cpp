/*
 * Scans two pictures pixel by pixel and forgives their differences only when together they form
 * one whole cursor.
 */
#include "text_cursor_difference.h"

#include <optional>
#include <utility>

namespace linetrail::test_support {

std::string difference_besides_cursor(const Picture& frame, const Picture& expected) {
    const std::string difference = describe_difference(frame, expected);
    // Past this point the sizes match, so one x and y index both pictures.
    if (difference.empty() || frame.width != expected.width || frame.height != expected.height)
        return difference;
    int differing = 0;
    std::optional<std::pair<int, int>> cell;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.at(x, y) == expected.at(x, y)) continue;
            ++differing;
            const std::pair<int, int> here{x / 8, y / 8};
            if (!cell) cell = here;
            if (here != *cell || y % 8 < 6) return difference;
        }
    }
    // Two rows of 8 pixels: a partly drawn cursor, say 15 pixels, still counts as a difference.
    return differing == 16 ? "" : difference;
}

}  // namespace linetrail::test_support
