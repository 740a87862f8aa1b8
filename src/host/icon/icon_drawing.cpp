#include "host/icon/icon_drawing.h"

#include <algorithm>
#include <cmath>

namespace linetrail::host {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGreen = 0x00AA00;
constexpr std::uint32_t kBrown = 0xAA5500;
constexpr std::uint32_t kRed = 0xAA0000;

struct Point {
    double x;
    double y;
};

// The zigzag's corners, as fractions of the side: up, down, up, as the
// trail bounces off the top and the bottom.
constexpr Point kCorners[] = {{0.16, 0.78}, {0.38, 0.22}, {0.62, 0.78}, {0.84, 0.22}};
constexpr std::uint32_t kStrokeColours[] = {kGreen, kBrown, kRed};

double distance_to_segment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double along = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + along * dx), p.y - (a.y + along * dy));
}

}  // namespace

IconPicture draw_icon(int size) {
    IconPicture icon;
    icon.size = size;
    icon.pixels.assign(static_cast<std::size_t>(size) * size, kBlack);
    // A seventh of the side, and never thinner than two pixels; round ends
    // make the corners where two strokes meet.
    const double half_width = std::max(2.0, size / 7.0) / 2.0;
    for (int stroke = 0; stroke < 3; ++stroke) {
        const Point a{kCorners[stroke].x * size, kCorners[stroke].y * size};
        const Point b{kCorners[stroke + 1].x * size, kCorners[stroke + 1].y * size};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (distance_to_segment({x + 0.5, y + 0.5}, a, b) <= half_width) {
                    icon.pixels[static_cast<std::size_t>(y) * size + x] = kStrokeColours[stroke];
                }
            }
        }
    }
    return icon;
}

}  // namespace linetrail::host
