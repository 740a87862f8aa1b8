/*
 * Draws the machine's monitor at the size of the page's box and sends changed rectangles to the
 * canvas. The box size, the pixel buffer and the repaint flag last from call to call, so a call
 * converts just the rectangles the drawer returns.
 */
#include "host/frontends/web/web_look_picture.h"

#include <algorithm>

#include "host/frontends/web/web_page.h"

namespace linetrail::host {
namespace {

// Before the page has laid the canvas out: the window's first size.
constexpr WindowSize kNoBoxYet{960, 720};

}  // namespace

void WebLookPicture::present(const pc::VirtualPc& pc, bool cursor_lit, Look look) {
    WindowSize box = page::monitor_box();
    if (box.width <= 0 || box.height <= 0) box = kNoBoxYet;
    if (box != size_) {
        size_ = box;
        // Pixels drawn for the old box no longer fit, so a new size starts from a zeroed buffer
        // and asks for a full repaint.
        pixels_.assign(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height), 0);
        whole_ = true;
    }
    picture_.update(pc, cursor_lit);
    // Leaving here does not clear whole_, so a pending full repaint waits for a call that has a
    // screen.
    if (picture_.screen().width <= 0 || picture_.screen().height <= 0) return;
    drawer_.set_look(look);
    const WindowPixels window{pixels_.data(), box.width, box.height, box.width, 0};
    const std::vector<PictureRect>& put = drawer_.draw(picture_, whole_, picture_rect(box, 0), window);
    whole_ = false;
    for (const PictureRect& rect : put) {
        if (rect.width <= 0 || rect.height <= 0) continue;
        part_.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 4);
        std::uint8_t* out = part_.data();
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            // Rows lie a box width apart, while part_ packs the rectangle tightly. A pixel
            // 0x00AABBCC becomes the bytes AA, BB, CC, FF.
            const std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * box.width + rect.x;
            for (int x = 0; x < rect.width; ++x) {
                *out++ = static_cast<std::uint8_t>(row[x] >> 16);
                *out++ = static_cast<std::uint8_t>(row[x] >> 8);
                *out++ = static_cast<std::uint8_t>(row[x]);
                *out++ = 0xFF;
            }
        }
        page::show_picture_part(part_.data(), rect.width, rect.height, rect.x, rect.y, box.width, box.height);
    }
}

}  // namespace linetrail::host
