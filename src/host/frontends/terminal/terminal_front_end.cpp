#include "host/frontends/terminal/terminal_front_end.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/files/screenshot.h"
#include "host/frontends/terminal/graphics_choice.h"
#include "host/frontends/terminal/terminal_picture.h"
#include "host/picture/monitor_picture.h"
#include "host/picture/text_cursor.h"
#include "host/terminal_io/terminal_type.h"
#include "host/terminal_io/tmux_pane.h"

namespace linetrail::host {
namespace {

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

// How to quit, under the picture, or in the status area where the picture
// leaves no line free.
constexpr std::string_view kHint = "Esc quits";
constexpr std::string_view kStatusText = "Linetrail - Esc quits, Shift+F12 records";
// While Shift+F12's recording goes on.
constexpr std::string_view kRecordingHint = "Recording (Shift+F12 stops) - Esc quits";
constexpr std::string_view kRecordingStatusText = "Linetrail - recording, Shift+F12 stops - Esc quits";
// How often the image is sent whole again through tmux: about 14 kB, a few
// kB a second beside the frames.
constexpr std::chrono::seconds kTmuxImageRenewal{2};
// How often tmux is asked whether the pane is shown and where it is.
constexpr std::chrono::milliseconds kTmuxAskEvery{500};

// A line as the cells under the picture can hold it: one byte a cell.
std::string in_ascii(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return text;
}

}  // namespace

bool TerminalFrontEnd::available(std::string& error) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        error = "--display=terminal needs a terminal on standard input and output";
        return false;
    }
    const std::string problem = terminal_type_problem(environment("TERM"));
    if (problem.empty()) return true;
    error = "--display=terminal: " + problem;
    return false;
}

std::unique_ptr<TerminalFrontEnd> TerminalFrontEnd::open(const FrontEndOptions& options, std::string& error) {
    if (!available(error)) return nullptr;
    auto device = TerminalDevice::open(error);
    if (!device) return nullptr;
    const ColourDepth depth = colour_depth_for(environment("COLORTERM"), environment("TERM"));
    return std::unique_ptr<TerminalFrontEnd>(new TerminalFrontEnd(
        std::move(device), depth, status_area_for(environment("TERM")), options.terminal_graphics));
}

TerminalFrontEnd::TerminalFrontEnd(std::unique_ptr<TerminalDevice> device, ColourDepth depth,
                                   StatusArea status_area, TerminalGraphics graphics)
    : device_(std::move(device)),
      depth_(depth),
      status_area_(std::move(status_area)),
      hint_(kHint),
      status_text_(kStatusText),
      writer_(depth) {
    device_->take();
    size_ = device_->size();
    if (graphics == TerminalGraphics::braille) return;
    if (*environment("TMUX") != '\0') {
        use_tmux_passthrough(graphics);
        return;
    }
    // The Linux console has no pixels, and would print the kitty query,
    // which it does not know for a string, as text.
    if (std::string_view(environment("TERM")).starts_with("linux")) return;
    const GraphicsReplies replies = ask_graphics(*device_, kGraphicsReplyWait);
    // Keys typed while the terminal was answering are typed all the same.
    decoder_.feed(replies.other, InputDecoder::Clock::now(), keys_);
    if (replies.pixel_width > 0 && replies.pixel_height > 0 && size_.columns > 0 && size_.rows > 0) {
        reply_cell_width_ = replies.pixel_width / size_.columns;
        reply_cell_height_ = replies.pixel_height / size_.rows;
    }
    const auto protocol = protocol_for(graphics, replies);
    if (!protocol) return;
    // mlterm shows the cells' background under a transparent pixel.
    const SixelUpdates updates =
        std::getenv("MLTERM") != nullptr ? SixelUpdates::opaque : SixelUpdates::overlay;
    pixels_.emplace(*protocol, updates);
    device_->set_give_back_first(pixels_->removal());
}

TerminalFrontEnd::~TerminalFrontEnd() {
    close();
}

void TerminalFrontEnd::close() {
    if (closed_) return;
    closed_ = true;
    show_hint_in_status_area(false);
    leave_pixels();
    device_->give_back();
    // Said once the terminal is back, so the picture does not cover them.
    for (const std::string& message : messages_) std::fprintf(stderr, "%s\n", message.c_str());
    messages_.clear();
}

std::optional<int> TerminalFrontEnd::service(pc::VirtualPc& pc, bool frame_due) {
    handle_signals();
    if (!frame_due) return std::nullopt;
    type_keys(pc);
    restore_hint();
    if (pixels_ && present_pixels(pc)) return std::nullopt;
    leave_pixels();
    present(pc);
    return std::nullopt;
}

int TerminalFrontEnd::take_record_requests() {
    const int requests = record_requests_;
    record_requests_ = 0;
    return requests;
}

void TerminalFrontEnd::tell(const std::string& line) {
    const std::string said = "linetrail: " + line;
    messages_.push_back(said);
    set_hint(in_ascii(said), said);
    told_until_ = std::chrono::steady_clock::now() + kToldTime;
}

void TerminalFrontEnd::show_recording(bool recording) {
    recording_ = recording;
    if (!told_until_) restore_hint(true);
}

void TerminalFrontEnd::restore_hint(bool now) {
    if (!now && (!told_until_ || std::chrono::steady_clock::now() < *told_until_)) return;
    told_until_.reset();
    set_hint(std::string(recording_ ? kRecordingHint : kHint),
             std::string(recording_ ? kRecordingStatusText : kStatusText));
}

void TerminalFrontEnd::set_hint(std::string hint, std::string status_text) {
    hint_ = std::move(hint);
    status_text_ = std::move(status_text);
    layout_changed_ = true;  // the line under the picture composed again
    if (hint_in_status_area_) {
        hint_in_status_area_ = false;
        show_hint_in_status_area(true);
    }
}

void TerminalFrontEnd::handle_signals() {
    if (TerminalSignals::take_suspend_request()) {
        show_hint_in_status_area(false);
        leave_pixels();
        device_->give_back();
        TerminalSignals::stop_now();
        TerminalSignals::take_continued();  // that continue is this one
        take_again();
    }
    // Continued after a stop we could not see coming (SIGSTOP): whoever had
    // the terminal meanwhile may have changed it.
    if (TerminalSignals::take_continued()) take_again();
    if (TerminalSignals::take_resized()) {
        size_ = device_->size();
        layout_changed_ = true;
    }
}

void TerminalFrontEnd::take_again() {
    device_->take();
    size_ = device_->size();
    layout_changed_ = true;
}

void TerminalFrontEnd::type_keys(pc::VirtualPc& pc) {
    const auto now = InputDecoder::Clock::now();
    decoder_.feed(device_->read_available(), now, keys_);
    decoder_.finish_waiting(now, keys_);
    for (const std::uint16_t key : keys_) pc.type_key(key);
    keys_.clear();
    record_requests_ += decoder_.take_record_requests();
    for (int request = decoder_.take_screenshot_requests(); request > 0; --request) {
        messages_.push_back("linetrail: " + screenshot_message(save_screenshot(pc)));
    }
}

void TerminalFrontEnd::present(const pc::VirtualPc& pc) {
    // Mostly the picture is the four-colour mode's, and the cells to make
    // again come straight from the bytes of video memory that changed.
    if (!layout_changed_ && image_current_ && fits_picture(size_) &&
        memory_braille_.follows(pc, dots_, image_)) {
        picture_behind_ = true;
        if (memory_braille_.update(pc, dots_, image_)) {
            if (image_.redone.empty()) return;  // the same picture as last time: nothing to send
            compose_picture_cells(image_, size_, depth_, image_.redone, frame_, frame_spans_);
            whole_frame_ = false;
            send_frame();
            return;
        }
    }
    picture_.update(pc, cursor_lit_at(std::chrono::steady_clock::now() - started_));
    // The picture was not kept up while the cells came from video memory:
    // what it says changed is not what changed on the terminal.
    if (picture_behind_) image_current_ = false;
    picture_behind_ = false;
    const bool relaid = layout_changed_;
    if (layout_changed_) {
        dots_ = braille_dots_for_terminal(size_.columns, size_.rows);
        writer_.invalidate();
    } else if (picture_.changed_rows().empty() && image_current_) {
        return;  // the same picture as last time: nothing to send
    }
    layout_changed_ = false;

    bool hint_below = false;
    if (fits_picture(size_)) {
        // Only the cells over the pixels that changed are encoded, composed
        // and compared, when the terminal shows the last picture.
        if (relaid || !image_current_) {
            encode_braille(picture_.screen(), dots_, image_);
            compose_picture(image_, size_, depth_, frame_);
            hint_below_ = compose_hint_below(image_, size_, hint_, frame_);
            whole_frame_ = true;
        } else {
            update_braille(picture_.screen(), dots_, picture_.changed_rows(), image_);
            compose_picture_cells(image_, size_, depth_, image_.redone, frame_, frame_spans_);
            whole_frame_ = false;
        }
        // The next frame can start from video memory.
        memory_braille_.remember(pc, dots_, image_);
        image_current_ = true;
        hint_below = hint_below_;
    } else {
        whole_frame_ = true;
        image_current_ = false;
        compose_too_small(size_, frame_);
    }
    show_hint_in_status_area(!hint_below);
    send_frame();
}

void TerminalFrontEnd::send_frame() {
    output_.clear();
    if (whole_frame_) {
        writer_.write(frame_, output_);
    } else {
        writer_.write_cells(frame_, frame_spans_, output_);
    }
    if (!output_.empty()) device_->write_all(output_);
}

void TerminalFrontEnd::use_tmux_passthrough(TerminalGraphics graphics) {
    // tmux draws no pixels of its own, but hands what its passthrough holds
    // to the terminal outside it, when it is allowed to. Only kitty's
    // images outlast tmux's redraws of the pane (sixel pixels are text
    // cells, which it draws over), and the terminal outside is known only by
    // the name tmux has for it. The image lies over whatever tmux shows, so
    // it must be taken away when another window is: only a passthrough
    // that reaches the terminal from a hidden pane too (allow-passthrough
    // all, tmux 3.4 on) will do. Else braille, never a blank pane.
    if (graphics == TerminalGraphics::sixel) return;
    const auto pane = ask_tmux_pane();
    // The terminal outside may not be known yet (the client attaches just
    // after the pane's program starts): it is asked again with the rest.
    if (!pane || !pane->passthrough_when_hidden) return;
    pixels_.emplace(PixelProtocol::kitty, SixelUpdates::overlay);
    pixels_->pass_through_tmux(pane->top, pane->left);
    tmux_top_ = pane->top;
    tmux_left_ = pane->left;
    device_->set_give_back_first(pixels_->removal());
    tmux_pane_shown_ = kitty_pixels_through(*pane);
    tmux_asked_ = std::chrono::steady_clock::now();
}

bool TerminalFrontEnd::tmux_pane_shown() {
    // The image lies over whatever tmux shows, this pane or not: while
    // another window is shown it is taken away, and the pane gets braille.
    const auto now = std::chrono::steady_clock::now();
    if (now - tmux_asked_ < kTmuxAskEvery) return tmux_pane_shown_;
    tmux_asked_ = now;
    const auto pane = ask_tmux_pane();
    if (!pane) return tmux_pane_shown_;
    tmux_pane_shown_ = kitty_pixels_through(*pane);
    if (pane->top != tmux_top_ || pane->left != tmux_left_) {
        tmux_top_ = pane->top;
        tmux_left_ = pane->left;
        pixels_->pass_through_tmux(pane->top, pane->left);
        layout_changed_ = true;  // the pane moved: drawn whole where it is now
    }
    return tmux_pane_shown_;
}

TerminalSize TerminalFrontEnd::pixel_size() const {
    TerminalSize size = size_;
    if ((size.pixel_width == 0 || size.pixel_height == 0) && reply_cell_width_ > 0) {
        size.pixel_width = reply_cell_width_ * size.columns;
        size.pixel_height = reply_cell_height_ * size.rows;
    }
    return size;
}

bool TerminalFrontEnd::present_pixels(const pc::VirtualPc& pc) {
    // Text stays text: only the colour adapter's graphics modes are pixels.
    const std::uint8_t control = pc.cga().mode_control();
    if (pc.monitor() != pc::Adapter::colour || (control & pc::Cga::kGraphics) == 0) return false;
    if (pixels_->through_tmux() && !tmux_pane_shown()) return false;
    picture_.update(pc, false);
    const TerminalSize size = pixel_size();
    const auto place = place_pixels(size, picture_.screen().width, picture_.screen().height);
    if (!place) return false;
    // The braille cells will not follow on from this.
    image_current_ = false;
    picture_behind_ = false;
    const bool whole = !pixels_shown_ || layout_changed_ || *place != placed_;
    // tmux redraws the pane as it likes (another window shown and this one
    // again, a client attached), and kitty's image may go with it: through
    // tmux the image is sent whole again now and then.
    const auto now = std::chrono::steady_clock::now();
    const bool again = pixels_->through_tmux() && now - last_whole_image_ >= kTmuxImageRenewal;
    if (whole || again) last_whole_image_ = now;
    if (!whole && !again && picture_.changed_areas().empty()) return true;
    output_.clear();
    output_ += kBeginSynchronizedFrame;
    bool hint_below = false;
    if (whole) {
        // Whatever the terminal showed goes: text, the old picture.
        output_ += "\x1b[0m\x1b[H\x1b[2J";
        const int hint_row = place->row + place->rows;
        if (hint_row < size.rows && static_cast<int>(hint_.size()) <= size.columns) {
            append_cursor_to((size.columns - static_cast<int>(hint_.size())) / 2, hint_row, output_);
            output_ += hint_;
            hint_below = true;
        }
        hint_below_ = hint_below;
    }
    pixels_->draw(picture_, *place, whole || again, output_);
    output_ += kEndSynchronizedFrame;
    pixels_shown_ = true;
    placed_ = *place;
    layout_changed_ = false;
    if (whole) show_hint_in_status_area(!hint_below_);
    device_->write_all(output_);
    return true;
}

void TerminalFrontEnd::leave_pixels() {
    if (!pixels_shown_) return;
    pixels_shown_ = false;
    std::string removal;
    pixels_->remove(removal);
    if (!removal.empty()) device_->write_all(removal);
    // The braille cells start afresh, as on a new terminal.
    layout_changed_ = true;
    writer_.invalidate();
}

void TerminalFrontEnd::show_hint_in_status_area(bool shown) {
    if (status_area_.begin.empty() || shown == hint_in_status_area_) return;
    hint_in_status_area_ = shown;
    if (shown) {
        device_->write_all(status_area_.begin + status_text_ + status_area_.end);
    } else if (!status_area_.restore.empty()) {
        device_->write_all(status_area_.restore);
    }
}

}  // namespace linetrail::host
