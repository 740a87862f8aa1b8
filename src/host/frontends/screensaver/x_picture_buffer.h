// The pixels of a window that is not ours, held on our side and put on
// screen a band of rows at a time: through shared memory when the X server
// offers it (no copy through the socket), else with plain XPutImage.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <string>

namespace linetrail::host {

class XPictureBuffer {
  public:
    XPictureBuffer(Display* display, Window window, Visual* visual, int depth);
    XPictureBuffer(const XPictureBuffer&) = delete;
    XPictureBuffer& operator=(const XPictureBuffer&) = delete;
    ~XPictureBuffer();

    // Whether the window's visual stores pixels as 32-bit 0xRRGGBB words in
    // our byte order (every 24- and 32-bit true-colour screen of a PC): the
    // only layout the picture is drawn in. Empty when it does, else why not.
    std::string unsupported_layout() const;

    // Makes the buffer `width` by `height`; false, with `problem`, when no
    // memory for it could be had.
    bool resize(int width, int height, std::string& problem);

    std::uint32_t* pixels() const;
    int pitch() const;  // pixels a row
    int width() const { return width_; }
    int height() const { return height_; }
    // Bits every pixel carries besides its colour: an opaque alpha on a
    // 32-bit visual, where the compositor would otherwise see through it.
    std::uint32_t extra_bits() const { return extra_bits_; }

    // Puts rows [first, end) of the whole width on the window.
    void put_rows(int first, int end);
    // Waits until the server has taken the pixels put, so they may change.
    void finish();

  private:
    void release();
    bool make_shared(int width, int height);

    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shared_{};
    bool shared_memory_ = false;
    bool try_shared_memory_;
    std::uint32_t extra_bits_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace linetrail::host
