/*
 * Merges rectangles, ordered by their tops, greedily into fewer boxes. Each one joins the growing
 * box that wastes the fewest pixels, or starts a new box when none stays within the slack. rects_
 * and filled_ run in parallel, so their entries must move together, and the returned reference is
 * overwritten by the next call.
 */
#include "host/picture/covering_rects.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace linetrail::host {
namespace {

long long area_of(const PictureRect& rect) {
    return static_cast<long long>(rect.width) * rect.height;
}

PictureRect bounding_box(const PictureRect& a, const PictureRect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

const std::vector<PictureRect>& RectCover::cover(const std::vector<PictureRect>& drawn, long long slack) {
    std::vector<PictureRect>& cover = rects_;
    std::vector<long long>& filled = filled_;
    cover.clear();
    filled.clear();
    // The rectangles still growing are those from `open` on; one wholly
    // above the rectangle being placed can take in nothing more.
    std::size_t open = 0;
    for (const PictureRect& rect : drawn) {
        if (rect.width <= 0 || rect.height <= 0) continue;
        std::size_t best = cover.size();
        // One above the slack, so that a waste of exactly `slack` still passes the strict
        // comparison.
        long long best_waste = slack + 1;
        for (std::size_t i = open; i < cover.size(); ++i) {
            if (cover[i].y + cover[i].height < rect.y) {
                std::swap(cover[i], cover[open]);
                std::swap(filled[i], filled[open]);
                // The swap moved the box at `open` to `i`; if it was the best so far, its index
                // must follow.
                if (best == open) best = i;
                ++open;
                continue;
            }
            // Two 10x1 pieces at x 0 and 12 of one row: 22 - 10 - 10 = 2 wasted.
            const long long waste = area_of(bounding_box(cover[i], rect)) - filled[i] - area_of(rect);
            if (waste < best_waste) {
                best_waste = waste;
                best = i;
            }
        }
        if (best < cover.size()) {
            cover[best] = bounding_box(cover[best], rect);
            filled[best] += area_of(rect);
        } else {
            cover.push_back(rect);
            filled.push_back(area_of(rect));
        }
    }
    return cover;
}

}  // namespace linetrail::host
