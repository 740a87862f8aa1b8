#include "host/picture/monitor_picture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/picture/eight_at_a_time.h"
#include "host/picture/render_monitor.h"
#include "pc/screen_render.h"

namespace linetrail::host {
namespace {

constexpr int kGraphicsRows = 200;
constexpr std::size_t kRowBytes = 80;
constexpr std::size_t kWordBytes = sizeof(std::uint64_t);
static_assert(kRowBytes % kWordBytes == 0);
// Changed bytes of a row closer than this are one piece: drawing a few
// unchanged pixels again costs less than one more rectangle.
constexpr int kJoinedGap = 4;

using RowBytes = std::array<std::uint8_t, kRowBytes>;

// Picture row `y` in video memory, the picture starting at byte `start` of
// each bank: in place, or gathered into `spare` where it wraps round the end
// of its bank.
const std::uint8_t* row_bytes(const std::uint8_t* memory, std::size_t start, int y, RowBytes& spare) {
    const std::size_t bank = (y & 1) ? pc::Cga::kOddBank : 0;
    const std::size_t mask = pc::Cga::kOddBank - 1;
    const std::size_t line = (start + static_cast<std::size_t>(y >> 1) * kRowBytes) & mask;
    if (line + kRowBytes <= pc::Cga::kOddBank) return memory + bank + line;
    for (std::size_t column = 0; column < kRowBytes; ++column)
        spare[column] = memory[bank + ((line + column) & mask)];
    return spare.data();
}

// Bytes [begin, end) of picture row `y` from `from` into `to`, two copies
// of video memory with the picture starting at byte `start` of each bank.
void copy_row_piece(const std::uint8_t* from, std::uint8_t* to, std::size_t start, int y, int begin,
                    int end) {
    const std::size_t bank = (y & 1) ? pc::Cga::kOddBank : 0;
    const std::size_t mask = pc::Cga::kOddBank - 1;
    const std::size_t line = start + static_cast<std::size_t>(y >> 1) * kRowBytes;
    for (int column = begin; column < end; ++column) {
        const std::size_t at = bank + ((line + static_cast<std::size_t>(column)) & mask);
        to[at] = from[at];
    }
}

// Calls `piece(begin, end)` for each run of bytes [begin, end) in which two
// rows of video memory differ, left to right, runs closer than kJoinedGap
// joined.
template <typename Piece>
void for_each_differing_piece(const std::uint8_t* now, const std::uint8_t* before, Piece piece) {
    int begin = 0;
    int end = -1;  // no piece yet
    for (std::size_t word = 0; word < kRowBytes; word += kWordBytes) {
        const std::uint64_t difference = load_eight(now + word) ^ load_eight(before + word);
        if (difference == 0) continue;
        const int first = static_cast<int>(word) + first_marked_byte(difference);
        const int last = static_cast<int>(word) + last_marked_byte(difference);
        if (end >= 0 && first - end < kJoinedGap) {
            end = last + 1;
            continue;
        }
        if (end >= 0) piece(begin, end);
        begin = first;
        end = last + 1;
    }
    if (end >= 0) piece(begin, end);
}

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
    const bool same_registers = memory_known_ && control == mode_control_ &&
                                cga.colour_select() == colour_select_ &&
                                cga.start_address() == start_address_;
    if (!graphics || !same_registers) return false;
    const std::uint8_t* now = cga.memory().data();
    const std::size_t start = static_cast<std::size_t>(cga.start_address()) * 2;
    const int pixels_per_byte = (control & pc::Cga::kHighResolution) != 0 ? 8 : 4;
    size_changed_ = false;
    RowBytes spare_now;
    RowBytes spare_before;
    for (int y = 0; y < kGraphicsRows; ++y) {
        for_each_differing_piece(row_bytes(now, start, y, spare_now),
                                 row_bytes(memory_.data(), start, y, spare_before), [&](int begin, int end) {
                                     add_changed_piece(y, begin * pixels_per_byte, end * pixels_per_byte);
                                 });
    }
    for (const PictureRect& area : areas_) {
        if (!pc::render_cga_area(cga, screen_, area.y, area.y + area.height, area.x, area.x + area.width))
            return false;
    }
    // Only the bytes that differ need copying: 16 KiB written every frame
    // would cost more than comparing them did.
    for (const PictureRect& area : areas_) {
        copy_row_piece(now, memory_.data(), start, area.y, area.x / pixels_per_byte,
                       (area.x + area.width) / pixels_per_byte);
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
    memory_known_ = pc.monitor() == pc::Adapter::colour;
    std::memcpy(memory_.data(), cga.memory().data(), memory_.size());
    mode_control_ = cga.mode_control();
    colour_select_ = cga.colour_select();
    start_address_ = cga.start_address();
}

}  // namespace linetrail::host
