// The virtual PC's monitor and keyboard in the terminal the program was
// started from.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/config/display_options.h"
#include "host/frontends/front_end.h"
#include "host/frontends/terminal/braille_image.h"
#include "host/frontends/terminal/cell_frame.h"
#include "host/frontends/terminal/diff_writer.h"
#include "host/frontends/terminal/memory_braille.h"
#include "host/frontends/terminal/pixel_layout.h"
#include "host/frontends/terminal/pixel_painter.h"
#include "host/picture/monitor_picture.h"
#include "host/signals/terminal_signals.h"
#include "host/terminal_io/input_decoder.h"
#include "host/terminal_io/terminal_colours.h"
#include "host/terminal_io/terminal_device.h"
#include "host/terminal_io/terminal_type.h"

namespace linetrail::host {

class TerminalFrontEnd : public FrontEnd {
  public:
    // Whether the terminal on standard input and output can show the
    // picture; false with a one-line reason when there is none or TERM names
    // one that cannot.
    static bool available(std::string& error);
    // Takes the terminal over; null, with a reason, when it cannot.
    static std::unique_ptr<TerminalFrontEnd> open(const FrontEndOptions& options, std::string& error);
    ~TerminalFrontEnd() override;

    std::optional<int> service(pc::VirtualPc& pc, bool frame_due) override;
    void close() override;
    int take_record_requests() override;
    // Shown in place of the hint for a few seconds, and said again on
    // standard error once the terminal is given back.
    void tell(const std::string& line) override;
    void show_recording(bool recording) override;

  private:
    TerminalFrontEnd(std::unique_ptr<TerminalDevice> device, ColourDepth depth, StatusArea status_area,
                     TerminalGraphics graphics);

    void handle_signals();
    void type_keys(pc::VirtualPc& pc);
    void present(const pc::VirtualPc& pc);
    // Draws the picture in pixels; false when it is to be braille cells.
    bool present_pixels(const pc::VirtualPc& pc);
    // Inside tmux: kitty's pixels through its passthrough, when it allows
    // them and the terminal outside is kitty.
    void use_tmux_passthrough(TerminalGraphics graphics);
    // Whether tmux shows the pane now, asked now and then.
    bool tmux_pane_shown();
    // Takes the pixels away when they are shown, for the braille cells.
    void leave_pixels();
    // The text area's size, in pixels too when the terminal told it.
    TerminalSize pixel_size() const;
    void send_frame();
    void take_again();
    // Shows how to quit in the status area, or takes it away from there.
    void show_hint_in_status_area(bool shown);
    // Puts the hint back once a line told has been shown long enough, or
    // `now`.
    void restore_hint(bool now = false);
    void set_hint(std::string hint, std::string status_text);

    std::unique_ptr<TerminalDevice> device_;
    ColourDepth depth_;
    StatusArea status_area_;
    bool hint_in_status_area_ = false;
    std::string hint_;         // under the picture
    std::string status_text_;  // in the status area
    static constexpr std::chrono::seconds kToldTime{4};
    std::optional<std::chrono::steady_clock::time_point> told_until_;
    int record_requests_ = 0;
    bool recording_ = false;  // the hint says so
    // Dropped when the front end is closed: a stop signal after that (a
    // file being written that blocks) ends the process at once.
    TerminalSignals terminal_signals_;
    InputDecoder decoder_;
    DiffWriter writer_;
    TerminalSize size_;
    DotSize dots_;
    bool layout_changed_ = true;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();

    std::optional<PixelPainter> pixels_;  // none: braille cells only
    bool pixels_shown_ = false;
    PixelPlacement placed_;
    std::chrono::steady_clock::time_point last_whole_image_{};
    bool tmux_pane_shown_ = false;
    int tmux_top_ = 0;
    int tmux_left_ = 0;
    std::chrono::steady_clock::time_point tmux_asked_{};
    // A cell's size in pixels from the terminal's reply, for a terminal
    // that does not tell the kernel its pixel size.
    int reply_cell_width_ = 0;
    int reply_cell_height_ = 0;

    MonitorPicture picture_;
    bool image_current_ = false;  // image_ is of the picture last shown
    BrailleImage image_;
    MemoryBraille memory_braille_;
    bool picture_behind_ = false;  // image_ was last made from video memory, not from picture_
    CellFrame frame_;
    bool hint_below_ = false;            // the hint is on the line under the picture in frame_
    bool whole_frame_ = true;            // frame_ composed whole
    std::vector<CellSpan> frame_spans_;  // else the cells of frame_ composed again
    std::string output_;
    std::vector<std::uint16_t> keys_;
    std::vector<std::string> messages_;  // for standard error once the terminal is given back
    bool closed_ = false;
};

}  // namespace linetrail::host
