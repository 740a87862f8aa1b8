#include "host/recording/run_recording.h"

#include <algorithm>

#include "host/picture/render_monitor.h"
#include "host/picture/window_layout.h"
#include "pc/display_colours.h"
#include "pc/screen_render.h"

namespace linetrail::host {

std::vector<std::uint32_t> monitor_colours(const pc::VirtualPc& machine) {
    std::vector<std::uint32_t> colours;
    const pc::Cga& cga = machine.cga();
    const std::uint8_t control = cga.mode_control();
    const bool graphics = (control & pc::Cga::kGraphics) != 0 && (control & pc::Cga::kVideoOn) != 0;
    if (machine.monitor() == pc::Adapter::colour && graphics) {
        // The adapter's own picture says which colour each pixel value shows:
        // a copy of it with the values 0, 1, 2, 3 (or 0, 1 at 640 wide) in
        // its first byte, rendered.
        pc::Cga probe = cga;
        probe.set_start_address(0);
        const bool high_resolution = (control & pc::Cga::kHighResolution) != 0;
        probe.memory()[0] = high_resolution ? 0x40 : 0x1B;
        pc::Screen screen;
        pc::render_cga(probe, screen);
        const int values = high_resolution ? 2 : 4;
        for (int value = 0; value < values; ++value) {
            const std::uint32_t colour = screen.pixels[static_cast<std::size_t>(value)];
            if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
        }
        return colours;
    }
    // Text shows any of the sixteen; the monochrome screen's three are among them.
    return std::vector<std::uint32_t>(std::begin(pc::kCgaColours), std::end(pc::kCgaColours));
}

namespace {

// Bytes gathered before a write: a few frames of a busy run.
constexpr std::size_t kBytesPerWrite = 64 * 1024;

}  // namespace

RunRecording::RunRecording(const RecordOptions& options, std::uint32_t steps_per_second, OutputFile& output)
    : output_(output),
      every_(std::max<std::uint32_t>(options.every, 1)),
      playback_steps_per_second_(steps_per_second != 0 ? steps_per_second : kWatchedStepsPerSecond),
      scale_(options.scale) {}

std::uint32_t RunRecording::next_frame_after(std::uint32_t step) const {
    const std::uint64_t next = (static_cast<std::uint64_t>(step) / every_ + 1) * every_;
    return next > UINT32_MAX ? 0 : static_cast<std::uint32_t>(next);
}

int RunRecording::frame_count() const {
    return animation_ ? animation_->frame_count() : 0;
}

const pc::Screen& RunRecording::picture_of(const pc::VirtualPc& machine) {
    render_monitor(machine, false, screen_);
    if (width_ == 0) {
        width_ = scale_ > 0 ? kPictureUnit.width * scale_ : screen_.width;
        height_ = scale_ > 0 ? kPictureUnit.height * scale_ : screen_.height;
    }
    if (width_ == screen_.width && height_ == screen_.height) return screen_;
    // Scaled to 4:3, or a mode of another size stretched over the first one's.
    scaled_.width = width_;
    scaled_.height = height_;
    scaled_.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    scaler_.draw_rows(screen_, 0, screen_.height, PictureRect{0, 0, width_, height_}, scaled_.pixels.data(),
                      width_);
    return scaled_;
}

void RunRecording::take_frame(const pc::VirtualPc& machine) {
    if (!problem_.empty()) return;
    const pc::Screen& picture = picture_of(machine);
    if (!animation_) animation_.emplace(width_, height_, monitor_colours(machine));
    const auto n = static_cast<std::uint32_t>(animation_->frame_count() + 1);
    if (animation_->add_frame(picture, frame_delay(n, every_, playback_steps_per_second_), problem_))
        send_bytes(kBytesPerWrite);
}

void RunRecording::send_bytes(std::size_t at_least) {
    if (animation_->bytes_made() < at_least) return;
    // A write that fails is remembered by the output and told by finish();
    // frames after it would be made for nothing.
    if (!output_.write(animation_->take_bytes())) problem_ = output_.finish();
}

std::string RunRecording::finish() {
    if (!problem_.empty()) {
        output_.abandon();
        return problem_;
    }
    if (!animation_) {
        output_.abandon();
        return "the run ended before its first frame (step " + std::to_string(every_) + "); nothing written";
    }
    send_bytes(0);
    if (!problem_.empty()) return problem_;
    std::string problem;
    const auto rest = animation_->finish(problem);
    if (!rest) {
        output_.abandon();
        return problem;
    }
    return write_whole_file(output_, *rest);
}

}  // namespace linetrail::host
