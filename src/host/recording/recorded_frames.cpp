/*
 * Supplies a recording's frames at one fixed size, whatever mode the machine moves to. start()
 * must come first, as it sets the size the other two work to; from_memory() is then the quick way,
 * and picture() the one to call when it returns null.
 */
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
            // A colour that repeats keeps its first place only: a palette of A, B, A, C gives A,
            // B, C, so value 3 then has number 2.
            if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
        }
        return colours;
    }
    // Text shows any of the sixteen; the monochrome screen's three are among them.
    return std::vector<std::uint32_t>(std::begin(pc::kCgaColours), std::end(pc::kCgaColours));
}

void RecordedFrames::start(const pc::VirtualPc& machine) {
    render_monitor(machine, false, screen_);
    width_ = scale_ > 0 ? kPictureUnit.width * scale_ : screen_.width;
    height_ = scale_ > 0 ? kPictureUnit.height * scale_ : screen_.height;
}

const IndexedFrame* RecordedFrames::from_memory(const pc::VirtualPc& machine) {
    // The tests run in this order so that video memory is decoded only for an unscaled colour
    // recording.
    if (scale_ != 0 || machine.monitor() != pc::Adapter::colour || !memory_.update(machine.cga()))
        return nullptr;
    const IndexedFrame& frame = memory_.frame();
    if (frame.width != width_ || frame.height != height_) {
        // The update has already taken in this frame, which the caller will not get, so it is
        // dropped and the next one starts afresh.
        memory_.forget();
        return nullptr;
    }
    return &frame;
}

const pc::Screen& RecordedFrames::picture(const pc::VirtualPc& machine) {
    memory_.forget();
    render_monitor(machine, false, screen_);
    // At equal size the rendered screen is returned without a copy; either result is a member that
    // the next call overwrites.
    if (width_ == screen_.width && height_ == screen_.height) return screen_;
    // Scaled to 4:3, or a mode of another size stretched over the first one's.
    scaled_.width = width_;
    scaled_.height = height_;
    scaled_.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    scaler_.draw_rows(screen_, 0, screen_.height, PictureRect{0, 0, width_, height_}, scaled_.pixels.data(),
                      width_);
    return scaled_;
}

}  // namespace linetrail::host
