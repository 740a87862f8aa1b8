#include "host/recording/recorded_frames.h"

#include <algorithm>

#include "host/picture/render_monitor.h"
#include "host/picture/window_layout.h"
#include "pc/adapter_palette.h"
#include "pc/display_colours.h"

namespace linetrail::host {

std::vector<std::uint32_t> monitor_colours(const pc::VirtualPc& machine) {
    std::vector<std::uint32_t> colours;
    const pc::Cga& cga = machine.cga();
    const std::uint8_t control = cga.mode_control();
    const bool graphics = (control & pc::Cga::kGraphics) != 0 && (control & pc::Cga::kVideoOn) != 0;
    if (machine.monitor() == pc::Adapter::colour && graphics) {
        const pc::GraphicsPalette palette = pc::graphics_palette(cga);
        for (int value = 0; value < palette.count; ++value) {
            const std::uint32_t colour = palette.colours[static_cast<std::size_t>(value)];
            if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
        }
        return colours;
    }
    // Text shows any of the sixteen; the monochrome screen's three are among them.
    return std::vector<std::uint32_t>(std::begin(pc::kCgaColours), std::end(pc::kCgaColours));
}

void RecordedFrames::start(const pc::VirtualPc& machine) {
    pc::Screen screen;
    render_monitor(machine, false, screen);
    width_ = scale_ > 0 ? kPictureUnit.width * scale_ : screen.width;
    height_ = scale_ > 0 ? kPictureUnit.height * scale_ : screen.height;
}

const IndexedFrame* RecordedFrames::from_memory(const pc::VirtualPc& machine) {
    if (scale_ != 0 || machine.monitor() != pc::Adapter::colour || !memory_.update(machine.cga()))
        return nullptr;
    const IndexedFrame& frame = memory_.frame();
    if (frame.width != width_ || frame.height != height_) {
        memory_.forget();
        return nullptr;
    }
    last_was_picture_ = false;
    return &frame;
}

const pc::Screen& RecordedFrames::picture(const pc::VirtualPc& machine) {
    memory_.forget();
    monitor_.update(machine, false);
    const pc::Screen& screen = monitor_.screen();
    // What the monitor changed since its last update is what changed since
    // the last frame only when that frame was made here too.
    const bool whole = !last_was_picture_ || monitor_.size_changed();
    last_was_picture_ = true;
    const auto rows_changed = [&](auto rows_of) {
        if (whole) return RowSpan{0, height_};
        RowSpan all{height_, 0};
        for (const RowSpan& run : monitor_.changed_rows()) {
            const RowSpan rows = rows_of(run);
            all = {std::min(all.begin, rows.begin), std::max(all.end, rows.end)};
        }
        return all.begin < all.end ? all : RowSpan{0, 0};
    };
    if (width_ == screen.width && height_ == screen.height) {
        picture_changed_ = rows_changed([](const RowSpan& run) { return run; });
        return screen;
    }
    // Scaled to 4:3, or a mode of another size stretched over the first one's.
    const PictureRect place{0, 0, width_, height_};
    scaled_.width = width_;
    scaled_.height = height_;
    scaled_.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    if (whole) {
        scaler_.draw_rows(screen, 0, screen.height, place, scaled_.pixels.data(), width_);
        picture_changed_ = {0, height_};
        return scaled_;
    }
    picture_changed_ = rows_changed([&](const RowSpan& run) {
        return scaler_.draw_rows(screen, run.begin, run.end, place, scaled_.pixels.data(), width_);
    });
    return scaled_;
}

}  // namespace linetrail::host
