// The rectangles a window puts on screen: they hold everything drawn, take
// in no more than the slack of pixels not drawn, and are far fewer than the
// pieces a line drawn across the picture changes.
#include "host/picture/covering_rects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_name.h"

namespace linetrail::host {
namespace {

struct CoverCase {
    const char* what;
    std::vector<PictureRect> drawn;
    long long slack;
    std::size_t most_rects;
};

// A line's pieces: one window row band of `height` a source row, moving
// `step` pixels right each band.
std::vector<PictureRect> diagonal(int pieces, int width, int height, int step) {
    std::vector<PictureRect> rects;
    for (int i = 0; i < pieces; ++i) rects.push_back({i * step, i * height, width, height});
    return rects;
}

bool holds(const PictureRect& outer, const PictureRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

long long area_of(const PictureRect& rect) {
    return static_cast<long long>(rect.width) * rect.height;
}

class Covering : public testing::TestWithParam<CoverCase> {};

TEST_P(Covering, HoldsEveryRectangleDrawnWithinTheSlackInFewRectangles) {
    const CoverCase& c = GetParam();
    RectCover cover;
    const std::vector<PictureRect>& rects = cover.cover(c.drawn, c.slack);
    EXPECT_LE(rects.size(), c.most_rects);
    for (const PictureRect& drawn : c.drawn) {
        if (area_of(drawn) == 0) continue;  // nothing to put
        bool held = false;
        for (const PictureRect& rect : rects) held = held || holds(rect, drawn);
        EXPECT_TRUE(held) << drawn.x << "," << drawn.y << " " << drawn.width << "x" << drawn.height;
    }
    for (const PictureRect& rect : rects) {
        long long drawn_inside = 0;
        for (const PictureRect& drawn : c.drawn) {
            if (holds(rect, drawn)) drawn_inside += area_of(drawn);
        }
        EXPECT_LE(area_of(rect) - drawn_inside, c.slack)
            << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, Covering,
    testing::Values(CoverCase{"nothing", {}, 4096, 0}, CoverCase{"one", {{5, 6, 7, 8}}, 4096, 1},
                    CoverCase{"a steep line", diagonal(200, 12, 3, 1), 4096, 12},
                    CoverCase{"a shallow line", diagonal(200, 120, 3, 100), 4096, 60},
                    CoverCase{"a steep line with no slack", diagonal(50, 12, 3, 1), 0, 50},
                    CoverCase{"two far apart on the same rows", {{0, 0, 10, 10}, {900, 0, 10, 10}}, 4096, 2},
                    CoverCase{"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 0, 1},
                    CoverCase{"empty ones left out", {{0, 0, 0, 10}, {3, 3, 4, 0}}, 4096, 0}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
