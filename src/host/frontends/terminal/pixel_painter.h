// The monitor's picture drawn in real pixels, by the kitty graphics protocol
// or by sixel, at a PixelPlacement: whole the first time and after anything
// that may have changed what the terminal shows, then only what changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/frontends/terminal/pixel_layout.h"
#include "host/picture/covering_rects.h"
#include "host/picture/monitor_picture.h"
#include "pc/screen.h"

namespace linetrail::host {

enum class PixelProtocol { kitty, sixel };

// How a sixel terminal takes a part of the picture drawn again.
enum class SixelUpdates {
    // Only the pixels that changed, the rest transparent: the fewest bytes,
    // for terminals that leave what they showed under a transparent pixel
    // (xterm, foot).
    overlay,
    // Every pixel of the cells the changes lie in, for terminals that show
    // the cells' background under a transparent pixel (mlterm).
    opaque,
};

class PixelPainter {
  public:
    PixelPainter(PixelProtocol protocol, SixelUpdates sixel_updates)
        : protocol_(protocol), sixel_updates_(sixel_updates) {}
    PixelProtocol protocol() const { return protocol_; }
    // Inside tmux: everything drawn goes through its passthrough to the
    // terminal outside, at the pane's place there (`top`, `left`), with that
    // terminal's cursor put back where tmux left it.
    bool through_tmux() const { return tmux_; }
    void pass_through_tmux(int top, int left) {
        tmux_ = true;
        tmux_top_ = top;
        tmux_left_ = left;
    }

    // Appends to `out` what makes the terminal show `picture` (updated since
    // the last draw) at `place`: all of it when `whole`, which the first
    // draw and any after forget() must be, else only what changed since.
    void draw(const MonitorPicture& picture, const PixelPlacement& place, bool whole, std::string& out);
    // The terminal no longer shows the picture (cleared, given back): the
    // next draw must be whole. Appends what takes the picture's image out
    // of the terminal's memory, where it keeps one.
    void remove(std::string& out);
    // The bytes remove() appends, for when the terminal is given back from
    // a signal handler.
    std::string removal() const;

  private:
    void draw_here(const MonitorPicture& picture, const PixelPlacement& place, bool whole, std::string& out);
    // Flags the pixels of `area` that differ from what the terminal shows,
    // and takes them as shown; whether there were any.
    bool mark_changes(const pc::Screen& screen, PictureRect area);
    void clear_changes(const pc::Screen& screen, PictureRect area);
    void draw_sixel_area(const pc::Screen& screen, const PixelPlacement& place, PictureRect area,
                         std::string& out);

    PixelProtocol protocol_;
    SixelUpdates sixel_updates_;
    bool tmux_ = false;
    int tmux_top_ = 0;
    int tmux_left_ = 0;
    bool shown_ = false;
    pc::Screen shown_screen_;            // what the terminal shows
    std::vector<std::uint8_t> changed_;  // a flag a pixel of it, clear between draws
    RectCover cover_;
};

// Moves the cursor to `column`, `row` (0-based).
void append_cursor_to(int column, int row, std::string& out);

}  // namespace linetrail::host
