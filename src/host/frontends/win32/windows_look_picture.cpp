/*
 * Keeps a pixel buffer the size of the client area, has the drawer update it and copies the
 * rectangles the drawer returns to the device context. present() does both steps, while repaint()
 * only copies pixels drawn earlier. They share size_, pixels_ and whole_; once set, whole_ stays
 * set until a present() gets as far as drawing.
 */
#include "host/frontends/win32/windows_look_picture.h"

#include <algorithm>

namespace linetrail::host {

void WindowsLookPicture::present(HDC device, const pc::VirtualPc& pc, bool cursor_lit, Look look,
                                 WindowSize client) {
    if (client.width <= 0 || client.height <= 0) return;
    if (client != size_) {
        size_ = client;
        pixels_.assign(static_cast<std::size_t>(client.width) * static_cast<std::size_t>(client.height), 0);
        whole_ = true;
    }
    picture_.update(pc, cursor_lit);
    // Leaving here keeps whole_ as it is, so a full redraw owed since a resize is still done by a
    // later call.
    if (picture_.screen().width <= 0 || picture_.screen().height <= 0) return;
    drawer_.set_look(look);
    const WindowPixels window{pixels_.data(), client.width, client.height, client.width, 0};
    const std::vector<PictureRect>& put_rects =
        drawer_.draw(picture_, whole_, picture_rect(client, 0), window);
    whole_ = false;
    for (const PictureRect& rect : put_rects) put(device, rect);
}

void WindowsLookPicture::repaint(HDC device, WindowSize client) {
    // The buffer's rows are laid out for size_, so at another size the area is blacked out and the
    // drawing left to present().
    if (client != size_ || pixels_.empty()) {
        const RECT all{0, 0, client.width, client.height};
        ::FillRect(device, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        whole_ = true;
        return;
    }
    put(device, {0, 0, size_.width, size_.height});
}

void WindowsLookPicture::put(HDC device, const PictureRect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // The rectangle as an image of its own, which leaves nothing to how GDI
    // counts a part of a taller picture's rows.
    part_.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    for (int y = 0; y < rect.height; ++y) {
        // Buffer rows are size_.width pixels apart: at width 800, a rectangle at x 10, y 5 has its
        // first row at index 5 * 800 + 10 = 4010, which goes to index 0 of part_.
        const std::uint32_t* const row =
            pixels_.data() + static_cast<std::size_t>(rect.y + y) * size_.width + rect.x;
        std::copy(row, row + rect.width, part_.begin() + static_cast<std::ptrdiff_t>(y) * rect.width);
    }
    // 0x00RRGGBB is a 32-bit DIB's pixel as it is; top-down rows.
    BITMAPINFO picture{};
    picture.bmiHeader.biSize = sizeof picture.bmiHeader;
    picture.bmiHeader.biWidth = rect.width;
    picture.bmiHeader.biHeight = -rect.height;
    picture.bmiHeader.biPlanes = 1;
    picture.bmiHeader.biBitCount = 32;
    picture.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(device, rect.x, rect.y, static_cast<DWORD>(rect.width),
                        static_cast<DWORD>(rect.height), 0, 0, 0, static_cast<UINT>(rect.height),
                        part_.data(), &picture, DIB_RGB_COLORS);
}

}  // namespace linetrail::host
