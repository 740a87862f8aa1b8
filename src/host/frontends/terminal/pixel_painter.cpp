#include "host/frontends/terminal/pixel_painter.h"

#include <algorithm>

#include "host/frontends/terminal/kitty_image.h"
#include "host/frontends/terminal/sixel_image.h"
#include "host/terminal_io/graphics_probe.h"

namespace linetrail::host {
namespace {

// Changed rectangles are put together while that draws at most this many
// pixels that did not change: each command or image has a head of its own.
constexpr long long kCoverSlack = 4096;

}  // namespace

void append_cursor_to(int column, int row, std::string& out) {
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

void PixelPainter::draw(const MonitorPicture& picture, const PixelPlacement& place, bool whole,
                        std::string& out) {
    if (!tmux_) return draw_here(picture, place, whole, out);
    PixelPlacement outside = place;
    outside.column += tmux_left_;
    outside.row += tmux_top_;
    std::string bytes =
        "\x1b"
        "7";  // the cursor saved
    draw_here(picture, outside, whole, bytes);
    if (bytes.size() == 2) return;
    bytes +=
        "\x1b"
        "8";
    out += tmux_passthrough(bytes);
}

void PixelPainter::draw_here(const MonitorPicture& picture, const PixelPlacement& place, bool whole,
                             std::string& out) {
    const pc::Screen& screen = picture.screen();
    whole = whole || !shown_ || screen.width != shown_screen_.width || screen.height != shown_screen_.height;
    if (whole) {
        shown_screen_ = screen;
        changed_.assign(screen.pixels.size(), 0);
        append_cursor_to(place.column, place.row, out);
        if (protocol_ == PixelProtocol::kitty) {
            append_kitty_image(screen, place.scale_x, place.scale_y, out);
        } else {
            append_sixel(screen, place.scale_x, place.scale_y, {0, 0, place.width, place.height}, nullptr,
                         out);
        }
        shown_ = true;
        return;
    }
    if (picture.changed_areas().empty()) return;
    if (protocol_ == PixelProtocol::sixel && sixel_updates_ == SixelUpdates::opaque) {
        for (const PictureRect& area : cover_.cover(picture.changed_areas(), kCoverSlack))
            draw_sixel_area(screen, place, area, out);
        return;
    }
    if (protocol_ == PixelProtocol::kitty) {
        // A few rectangles that hold the changes, each an overlay of only
        // the pixels that changed: less to compress than one over all.
        for (const PictureRect& area : cover_.cover(picture.changed_areas(), kCoverSlack)) {
            if (!mark_changes(screen, area)) continue;
            append_kitty_overlay(screen, place.scale_x, place.scale_y, area, changed_, out);
            clear_changes(screen, area);
        }
        return;
    }
    // One image over all the changes, of only the pixels that changed: what
    // lies between them costs a few bytes of transparent pixels, another
    // image's start costs more.
    int left = screen.width, top = screen.height, right = 0, bottom = 0;
    for (const PictureRect& area : picture.changed_areas()) {
        left = std::min(left, area.x);
        top = std::min(top, area.y);
        right = std::max(right, area.x + area.width);
        bottom = std::max(bottom, area.y + area.height);
    }
    draw_sixel_area(screen, place, {left, top, right - left, bottom - top}, out);
}

bool PixelPainter::mark_changes(const pc::Screen& screen, PictureRect area) {
    bool any = false;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * screen.width;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x);
            if (screen.pixels[at] != shown_screen_.pixels[at]) {
                shown_screen_.pixels[at] = screen.pixels[at];
                changed_[at] = 1;
                any = true;
            }
        }
    }
    return any;
}

void PixelPainter::clear_changes(const pc::Screen& screen, PictureRect area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::fill_n(changed_.begin() + static_cast<std::ptrdiff_t>(y) * screen.width + area.x, area.width, 0);
    }
}

void PixelPainter::draw_sixel_area(const pc::Screen& screen, const PixelPlacement& place, PictureRect area,
                                   std::string& out) {
    if (!mark_changes(screen, area)) return;
    // The image starts at a cell's corner, where the cursor can be put.
    const int left = area.x * place.scale_x / place.cell_width * place.cell_width;
    const int top = area.y * place.scale_y / place.cell_height * place.cell_height;
    int right = (area.x + area.width) * place.scale_x;
    int bottom = (area.y + area.height) * place.scale_y;
    if (sixel_updates_ == SixelUpdates::opaque) {
        // Whole cells: such a terminal shows a cell the image covers only in
        // part with its background in the rest.
        right = std::min(place.width, (right + place.cell_width - 1) / place.cell_width * place.cell_width);
        bottom =
            std::min(place.height, (bottom + place.cell_height - 1) / place.cell_height * place.cell_height);
    }
    append_cursor_to(place.column + left / place.cell_width, place.row + top / place.cell_height, out);
    append_sixel(screen, place.scale_x, place.scale_y, {left, top, right - left, bottom - top},
                 sixel_updates_ == SixelUpdates::overlay ? &changed_ : nullptr, out);
    clear_changes(screen, area);
}

void PixelPainter::remove(std::string& out) {
    if (shown_) out += removal();
    shown_ = false;
}

std::string PixelPainter::removal() const {
    std::string bytes;
    if (protocol_ == PixelProtocol::kitty) append_kitty_delete(bytes);
    if (tmux_ && !bytes.empty()) return tmux_passthrough(bytes);
    return bytes;
}

}  // namespace linetrail::host
