#include "host/picture/monitor_picture.h"

#include <algorithm>
#include <utility>

#include "host/picture/render_monitor.h"
#include "pc/screen_render.h"

namespace linetrail::host {
namespace {

// The bytes video memory is compared in at a time.
constexpr int kWordBytes = sizeof(std::uint64_t);
// Changed bytes of a row closer than this are one piece: drawing a few
// unchanged pixels again costs less than one more rectangle.
constexpr int kJoinedGap = 4;

// The box of rows `rows` of two pictures of one size round every pixel in
// which they differ (a text mode's cell or cursor: small, and rare).
PictureRect differing_box(const pc::Screen& now, const pc::Screen& before, RowSpan rows) {
    int left = now.width;
    int right = 0;
    for (int y = rows.begin; y < rows.end; ++y) {
        const std::uint32_t* const a = now.pixels.data() + static_cast<std::size_t>(y) * now.width;
        const std::uint32_t* const b = before.pixels.data() + static_cast<std::size_t>(y) * now.width;
        int first = 0;
        while (first < now.width && a[first] == b[first]) ++first;
        if (first == now.width) continue;
        int end = now.width;
        while (a[end - 1] == b[end - 1]) --end;
        left = std::min(left, first);
        right = std::max(right, end);
    }
    return {left, rows.begin, right - left, rows.end - rows.begin};
}

}  // namespace

void MonitorPicture::add_changed_piece(int row, int begin, int end) {
    areas_.push_back({begin, row, end - begin, 1});
    if (!changed_.empty() && changed_.back().end >= row) {
        changed_.back().end = row + 1;
    } else {
        changed_.push_back({row, row + 1});
    }
}

bool MonitorPicture::update_from_memory(const pc::VirtualPc& pc) {
    const pc::Cga& cga = pc.cga();
    const std::uint8_t control = cga.mode_control();
    const bool graphics = pc.monitor() == pc::Adapter::colour && (control & pc::Cga::kGraphics) != 0 &&
                          (control & pc::Cga::kVideoOn) != 0 && !pc.cursor().visible;
    if (!graphics || !memory_.update(cga)) return false;
    const int pixels_per_byte = (control & pc::Cga::kHighResolution) != 0 ? 8 : 4;
    size_changed_ = false;
    // The changed bytes of each row in pieces: the bytes of one word from
    // the first changed to the last, and pieces closer than kJoinedGap
    // joined.
    const std::vector<ChangedByte>& bytes = memory_.changed_bytes();
    for (std::size_t i = 0; i < bytes.size();) {
        const int row = bytes[i].row;
        int begin = 0;
        int end = -1;  // no piece yet
        while (i < bytes.size() && bytes[i].row == row) {
            const int word = bytes[i].column / kWordBytes;
            const int first = bytes[i].column;
            int last = first;
            for (++i; i < bytes.size() && bytes[i].row == row && bytes[i].column / kWordBytes == word; ++i)
                last = bytes[i].column;
            if (end >= 0 && first - end < kJoinedGap) {
                end = last + 1;
                continue;
            }
            if (end >= 0) add_changed_piece(row, begin * pixels_per_byte, end * pixels_per_byte);
            begin = first;
            end = last + 1;
        }
        if (end >= 0) add_changed_piece(row, begin * pixels_per_byte, end * pixels_per_byte);
    }
    for (const PictureRect& area : areas_) {
        if (!pc::render_cga_area(cga, screen_, area.y, area.y + area.height, area.x, area.x + area.width))
            return false;
    }
    return true;
}

void MonitorPicture::update(const pc::VirtualPc& pc, bool cursor_lit) {
    changed_.clear();
    areas_.clear();
    if (update_from_memory(pc)) return;
    changed_.clear();
    areas_.clear();
    render_monitor(pc, cursor_lit, rendered_);
    size_changed_ = rendered_.width != screen_.width || rendered_.height != screen_.height;
    if (size_changed_) {
        if (rendered_.height > 0) {
            changed_.push_back({0, rendered_.height});
            areas_.push_back({0, 0, rendered_.width, rendered_.height});
        }
    } else {
        for_each_changed_run(rendered_, screen_, [&](int begin, int end) {
            changed_.push_back({begin, end});
            areas_.push_back(differing_box(rendered_, screen_, {begin, end}));
        });
    }
    std::swap(screen_, rendered_);
    // The next frame can start from video memory when this one is a graphics mode's.
    const pc::Cga& cga = pc.cga();
    if (pc.monitor() == pc::Adapter::colour) {
        memory_.take(cga);
    } else {
        memory_.forget();
    }
}

}  // namespace linetrail::host
