#include "host/picture/monitor_picture.h"

#include <cstring>
#include <utility>

#include "host/picture/render_monitor.h"
#include "pc/screen_render.h"

namespace linetrail::host {
namespace {

constexpr int kGraphicsRows = 200;
constexpr std::size_t kRowBytes = 80;

// Whether the bytes of picture row `y` differ between two copies of video
// memory, the picture starting at byte `start` of each bank.
bool row_differs(const std::uint8_t* now, const std::uint8_t* before, std::size_t start, int y) {
    const std::size_t bank = (y & 1) ? pc::Cga::kOddBank : 0;
    const std::size_t mask = pc::Cga::kOddBank - 1;
    const std::size_t line = (start + static_cast<std::size_t>(y >> 1) * kRowBytes) & mask;
    if (line + kRowBytes <= pc::Cga::kOddBank)
        return std::memcmp(now + bank + line, before + bank + line, kRowBytes) != 0;
    for (std::size_t column = 0; column < kRowBytes; ++column) {
        const std::size_t at = bank + ((line + column) & mask);
        if (now[at] != before[at]) return true;
    }
    return false;
}

}  // namespace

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
    size_changed_ = false;
    for (int y = 0; y < kGraphicsRows; ++y) {
        if (!row_differs(now, memory_.data(), start, y)) continue;
        if (!changed_.empty() && changed_.back().end == y) {
            changed_.back().end = y + 1;
        } else {
            changed_.push_back({y, y + 1});
        }
    }
    for (const RowSpan& run : changed_) {
        if (!pc::render_cga_rows(cga, screen_, run.begin, run.end)) return false;
    }
    std::memcpy(memory_.data(), now, memory_.size());
    return true;
}

void MonitorPicture::update(const pc::VirtualPc& pc, bool cursor_lit) {
    changed_.clear();
    if (update_from_memory(pc)) return;
    changed_.clear();
    render_monitor(pc, cursor_lit, rendered_);
    size_changed_ = rendered_.width != screen_.width || rendered_.height != screen_.height;
    if (size_changed_) {
        if (rendered_.height > 0) changed_.push_back({0, rendered_.height});
    } else {
        for_each_changed_run(rendered_, screen_, [&](int begin, int end) {
            changed_.push_back({begin, end});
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
