// A window's pixels, held on our side and put on screen a rectangle at a
// time: through shared memory when the X server
// offers it (no copy through the socket), else with plain XPutImage. A
// frame's puts are sent without waiting for the server; the pixels are only
// waited for when they are to change again, by which time the server has
// long said it is done with them.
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

    // The pixels, to draw in once ready_to_draw() has returned.
    std::uint32_t* pixels() const;
    int pitch() const;  // pixels a row
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether the pixels are shared with the server rather than sent to it.
    bool shares_memory() const { return shared_memory_; }
    // Bits every pixel carries besides its colour: an opaque alpha on a
    // 32-bit visual, where the compositor would otherwise see through it.
    std::uint32_t extra_bits() const { return extra_bits_; }

    // Waits, if it has not said so yet, until the server has taken the
    // pixels put last, so they may change.
    void ready_to_draw();
    // Puts that rectangle of the pixels on the window.
    void put(int x, int y, int width, int height);
    // Sends the frame's puts on their way.
    void finish();
    // Whether `event` is the server's word that it has taken a frame's
    // pixels (noted, so drawing the next needs no wait).
    bool takes_event(const XEvent& event);
    // Takes that word, when it is waited for, from the connection, leaving
    // every other event where it is: for a connection whose events someone
    // else reads.
    void take_completions();

  private:
    void release();
    void send_put(bool tell_when_taken);
    bool make_shared(int width, int height);

    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shared_{};
    bool shared_memory_ = false;
    int completion_event_ = -1;
    // The put not sent yet: the frame's last asks the server to say when it
    // has been taken.
    bool put_waiting_ = false;
    int put_x_ = 0;
    int put_y_ = 0;
    int put_width_ = 0;
    int put_height_ = 0;
    // The request whose completion the next drawing waits for, if any.
    bool awaiting_completion_ = false;
    unsigned long completion_serial_ = 0;
    bool try_shared_memory_;
    std::uint32_t extra_bits_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace linetrail::host
