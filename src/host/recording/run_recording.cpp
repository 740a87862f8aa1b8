/*
 * Records a machine's screen as an animated GIF, written out while the run goes on. take_frame()
 * fixes the size and the colour table at the first frame, then feeds the animation in one of two
 * ways: from the display adapter's memory, decoding again only what changed, or from a rendered
 * picture, scaled where needed. numbers_current_ ties the two together: it says whether the
 * decoded copy is still the last frame. Finished bytes go to the output in batches and finish()
 * sends the rest. Once problem_ is set, no more frames are taken.
 */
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
        // 0x1B is 00 01 10 11 in binary, so its four pixels hold the values 0 to 3 from the left;
        // at one bit a pixel, 0x40 begins 0, 1.
        probe.memory()[0] = high_resolution ? 0x40 : 0x1B;
        pc::Screen screen;
        pc::render_cga(probe, screen);
        const int values = high_resolution ? 2 : 4;
        for (int value = 0; value < values; ++value) {
            const std::uint32_t colour = screen.pixels[static_cast<std::size_t>(value)];
            // Two values can show the same colour, which then takes one place in the table.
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

// every_ is kept at 1 or more because next_frame_after() divides by it. A rate of 0 steps per
// second falls back to the watched speed.
RunRecording::RunRecording(const RecordOptions& options, std::uint32_t steps_per_second, OutputFile& output)
    : output_(output),
      every_(std::max<std::uint32_t>(options.every, 1)),
      playback_steps_per_second_(steps_per_second != 0 ? steps_per_second : kWatchedStepsPerSecond),
      scale_(options.scale) {}

// The first multiple of every_ strictly after `step`: with every_ at 4, step 10 gives 12 and step
// 12 gives 16. The sum is done in 64 bits, and 0 means that no such step fits in 32.
std::uint32_t RunRecording::next_frame_after(std::uint32_t step) const {
    const std::uint64_t next = (static_cast<std::uint64_t>(step) / every_ + 1) * every_;
    return next > UINT32_MAX ? 0 : static_cast<std::uint32_t>(next);
}

int RunRecording::frame_count() const {
    return animation_ ? animation_->frame_count() : 0;
}

// The result refers to screen_ or scaled_, so it holds only until the next call draws over them.
const pc::Screen& RunRecording::picture_of(const pc::VirtualPc& machine) {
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

// Fills pixels_of_byte_, which turns a byte of display memory into the colour numbers of its
// pixels in one look-up. False when the animation has no number left for one of the colours; the
// table is then as it was.
bool RunRecording::number_pixel_values(const pc::Cga& cga) {
    // The adapter's own picture of the values 0, 1, 2, 3 (or 0, 1 at 640
    // wide) says which colour each shows.
    pc::Cga probe = cga;
    probe.set_start_address(0);
    const bool high_resolution = (cga.mode_control() & pc::Cga::kHighResolution) != 0;
    probe.memory()[0] = high_resolution ? 0x40 : 0x1B;
    pc::Screen screen;
    pc::render_cga(probe, screen);
    std::uint8_t number_of[4] = {};
    for (int value = 0; value < (high_resolution ? 2 : 4); ++value) {
        const int number = animation_->colour_number(screen.pixels[static_cast<std::size_t>(value)]);
        if (number < 0) return false;
        number_of[value] = static_cast<std::uint8_t>(number);
    }
    // The leftmost pixel goes in the lowest byte, which is the first that memcpy copies on a
    // little-endian machine. With values numbered 0 to 3 as they stand, byte 0x1B at 320 wide
    // becomes 0x03020100.
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint64_t pixels = 0;
        const int per_byte = high_resolution ? 8 : 4;
        for (int i = 0; i < per_byte; ++i) {
            const unsigned value = high_resolution ? (byte >> (7 - i)) & 1 : (byte >> (6 - 2 * i)) & 3;
            pixels |= static_cast<std::uint64_t>(number_of[value]) << (8 * i);
        }
        pixels_of_byte_[byte] = pixels;
    }
    return true;
}

// False, with no frame added, when the screen is not in a colour graphics mode, is not the
// animation's size or has a colour that gets no number; take_frame() then uses the rendered
// picture. True means the frame was handled here, even if adding it failed, in which case problem_
// says why.
bool RunRecording::take_frame_from_memory(const pc::VirtualPc& machine, int delay) {
    const pc::Cga& cga = machine.cga();
    const std::uint8_t control = cga.mode_control();
    if (machine.monitor() != pc::Adapter::colour || (control & pc::Cga::kGraphics) == 0 ||
        (control & pc::Cga::kVideoOn) == 0) {
        return false;
    }
    constexpr int kRows = 200;
    constexpr std::size_t kRowBytes = 80;
    const bool high_resolution = (control & pc::Cga::kHighResolution) != 0;
    const int width = high_resolution ? 640 : 320;
    if (width != width_ || height_ != kRows) return false;
    // After a register change the same bytes may show other colours or come from another place,
    // and after a frame made the other way numbers_ is not the last frame. Either way every row is
    // decoded again, equal bytes or not.
    const bool registers_changed = !numbers_current_ || control != numbered_mode_ ||
                                   cga.colour_select() != numbered_select_ ||
                                   cga.start_address() != numbered_start_;
    if (registers_changed) {
        if (!number_pixel_values(cga)) return false;
        numbers_.resize(static_cast<std::size_t>(width) * kRows);
        decoded_rows_.resize(kRows * kRowBytes);
        numbered_mode_ = control;
        numbered_select_ = cga.colour_select();
        numbered_start_ = cga.start_address();
    }
    // The rows whose bytes differ from the ones they were last decoded from.
    const auto& memory = cga.memory();
    // The start address counts words of two bytes.
    const std::size_t start = static_cast<std::size_t>(cga.start_address()) * 2;
    const std::size_t bank_mask = pc::Cga::kOddBank - 1;
    const int pixels_per_byte = high_resolution ? 8 : 4;
    int first_row = kRows;
    int end_row = 0;
    std::uint8_t bytes[kRowBytes];
    for (int y = 0; y < kRows; ++y) {
        // Even rows lie in the first bank and odd rows in the second, 80 bytes apart: row 5 is in
        // the odd bank at start + 160. The mask wraps a line within its bank, which needs kOddBank
        // to be a power of two.
        const std::size_t bank = (y & 1) ? pc::Cga::kOddBank : 0;
        const std::size_t line = (start + static_cast<std::size_t>(y >> 1) * kRowBytes) & bank_mask;
        const std::uint8_t* row;
        // A row that runs past the end of its bank goes on at the bank's beginning, so it is
        // gathered into `bytes` to be compared and decoded as one piece.
        if (line + kRowBytes <= pc::Cga::kOddBank) {
            row = memory.data() + bank + line;
        } else {
            for (std::size_t column = 0; column < kRowBytes; ++column)
                bytes[column] = memory[bank + ((line + column) & bank_mask)];
            row = bytes;
        }
        std::uint8_t* decoded = decoded_rows_.data() + static_cast<std::size_t>(y) * kRowBytes;
        std::uint8_t* out = numbers_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        bool changed = false;
        // Eight bytes at a time: a step changes a few of a row's bytes.
        for (std::size_t column = 0; column < kRowBytes; column += 8) {
            if (!registers_changed && std::memcmp(row + column, decoded + column, 8) == 0) continue;
            // The copy must follow every decode, or a later change back to the old bytes would be
            // missed.
            std::memcpy(decoded + column, row + column, 8);
            changed = true;
            std::uint8_t* pixels = out + column * static_cast<std::size_t>(pixels_per_byte);
            if (high_resolution) {
                for (std::size_t i = 0; i < 8; ++i)
                    std::memcpy(pixels + 8 * i, &pixels_of_byte_[row[column + i]], 8);
            } else {
                for (std::size_t i = 0; i < 8; ++i)
                    std::memcpy(pixels + 4 * i, &pixels_of_byte_[row[column + i]], 4);
            }
        }
        if (!changed) continue;
        // Unchanged rows between changed ones fall inside the range. If no row changed, it stays
        // at 200 to 0, which is empty, and the frame is still passed on with its delay.
        first_row = std::min(first_row, y);
        end_row = y + 1;
    }
    // From here numbers_ matches the frame being added, so the next call may skip the bytes that
    // stay the same.
    numbers_current_ = true;
    if (animation_->add_numbered_frame(numbers_, first_row, end_row, delay, problem_))
        send_bytes(kBytesPerWrite);
    return true;
}

// Does nothing once problem_ is set, so a failed recording does not stop the run. Later frames
// keep the first one's size even if the mode changes.
void RunRecording::take_frame(const pc::VirtualPc& machine) {
    if (!problem_.empty()) return;
    if (!animation_) {
        // The size is fixed by the first frame: the mode's own, or the 4:3 picture at the scale asked for.
        render_monitor(machine, false, screen_);
        width_ = scale_ > 0 ? kPictureUnit.width * scale_ : screen_.width;
        height_ = scale_ > 0 ? kPictureUnit.height * scale_ : screen_.height;
        animation_.emplace(width_, height_, monitor_colours(machine));
    }
    const auto n = static_cast<std::uint32_t>(animation_->frame_count() + 1);
    const int delay = frame_delay(n, every_, playback_steps_per_second_);
    // The decoded rows are in the mode's own size, so they serve only when no scale was asked for.
    if (scale_ == 0 && take_frame_from_memory(machine, delay)) return;
    // Any other frame: from the picture, and the numbered one starts afresh after it.
    numbers_current_ = false;
    const pc::Screen& picture = picture_of(machine);
    if (animation_->add_frame(picture, delay, problem_)) send_bytes(kBytesPerWrite);
}

// Writes what the animation has made once there are `at_least` bytes of it; 0 writes it whatever
// its size.
void RunRecording::send_bytes(std::size_t at_least) {
    if (animation_->bytes_made() < at_least) return;
    // A write that fails is remembered by the output and told by finish();
    // frames after it would be made for nothing.
    if (!output_.write(animation_->take_bytes())) problem_ = output_.finish();
}

// Ends the recording and returns the problem that stopped it or, if there was none, the result of
// the last write. A recording that failed earlier, or never had a frame, abandons its output.
std::string RunRecording::finish() {
    if (!problem_.empty()) {
        output_.abandon();
        return problem_;
    }
    if (!animation_) {
        output_.abandon();
        // every_ is the step named because next_frame_after(0) is every_.
        return "the run ended before its first frame (step " + std::to_string(every_) + "); nothing written";
    }
    // The bytes made so far must go out first, as what the animation's finish() returns comes
    // after them in the file.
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
