#include "host/recording/recorded_frames.h"

#include "host/picture/render_monitor.h"
#include "host/picture/window_layout.h"

namespace linetrail::host {

void RecordedFrames::start(const pc::VirtualPc& machine) {
    render_monitor(machine, false, screen_);
    width_ = scale_ > 0 ? kPictureUnit.width * scale_ : screen_.width;
    height_ = scale_ > 0 ? kPictureUnit.height * scale_ : screen_.height;
}

const IndexedFrame* RecordedFrames::from_memory(const pc::VirtualPc& machine) {
    if (scale_ != 0 || machine.monitor() != pc::Adapter::colour || !memory_.update(machine.cga()))
        return nullptr;
    const IndexedFrame& frame = memory_.frame();
    if (frame.width != width_ || frame.height != height_) {
        memory_.forget();
        return nullptr;
    }
    return &frame;
}

const pc::Screen& RecordedFrames::picture(const pc::VirtualPc& machine) {
    memory_.forget();
    render_monitor(machine, false, screen_);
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
