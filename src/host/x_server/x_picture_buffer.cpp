/*
 * Keeps one image of 32-bit pixels and copies rectangles of it to a window. For each frame a
 * caller calls ready_to_draw, writes through pixels, calls put for the changed rectangles and then
 * finish. The newest rectangle is always held back, so that finish can ask for a completion event
 * on the frame's last put alone. That event, or a full sync, clears awaiting_completion_, and the
 * shared pixels may change again.
 */
#include "host/x_server/x_picture_buffer.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>

#include "host/x_server/x_error_trap.h"

namespace linetrail::host {
namespace {

constexpr unsigned long kRed = 0xFF0000;
constexpr unsigned long kGreen = 0x00FF00;
constexpr unsigned long kBlue = 0x0000FF;

int host_byte_order() {
    return std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

}  // namespace

XPictureBuffer::XPictureBuffer(Display* display, Window window, Visual* visual, int depth)
    : display_(display),
      window_(window),
      visual_(visual),
      depth_(depth),
      gc_(XCreateGC(display, window, 0, nullptr)),
      try_shared_memory_(XShmQueryExtension(display) == True) {
    if (depth == 32) extra_bits_ = 0xFF000000;
    // The server assigns extension event numbers when it runs. Without the extension the number
    // stays -1, which takes_event matches to nothing.
    if (try_shared_memory_) completion_event_ = XShmGetEventBase(display) + ShmCompletion;
}

XPictureBuffer::~XPictureBuffer() {
    release();
    XFreeGC(display_, gc_);
}

std::string XPictureBuffer::unsupported_layout() const {
    // Depth alone does not settle the layout: a 24-bit visual with red in the low byte is turned
    // down too.
    if ((depth_ != 24 && depth_ != 32) || visual_->red_mask != kRed || visual_->green_mask != kGreen ||
        visual_->blue_mask != kBlue) {
        return "the window's visual (depth " + std::to_string(depth_) +
               ") is not 24-bit true colour, the only one linetrail draws in";
    }
    return {};
}

void XPictureBuffer::release() {
    if (image_ == nullptr) return;
    // A put still held back is dropped, as it refers to the image about to go.
    put_waiting_ = false;
    awaiting_completion_ = false;
    if (shared_memory_) {
        XShmDetach(display_, &shared_);
        XSync(display_, False);
        shmdt(shared_.shmaddr);
        // The mapping is gone, so the image must not keep pointing at it.
        image_->data = nullptr;
    }
    XDestroyImage(image_);  // frees the pixels too, when they are Xlib's
    image_ = nullptr;
    shared_memory_ = false;
    width_ = height_ = 0;
}

bool XPictureBuffer::make_shared(int width, int height) {
    image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shared_,
                             static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image_ == nullptr) return false;
    // Sized by bytes_per_line, since the row length is Xlib's choice: 640 pixels at 32 bits take
    // 2560 bytes, and 400 such rows 1,024,000.
    shared_.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
    if (shared_.shmid < 0) {
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    shared_.shmaddr = image_->data = static_cast<char*>(shmat(shared_.shmid, nullptr, 0));
    shared_.readOnly = False;
    // XShmAttach only sends a request, so a refusal comes back later as an X error. The trap syncs
    // to learn of it here, before the segment is relied on.
    XErrorTrap trap(display_);
    const bool attached = shared_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display_, &shared_) &&
                          trap.sync_and_check() == 0;
    // Marked for removal now, so it goes when both sides let go, however we
    // end.
    shmctl(shared_.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (shared_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shared_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    return true;
}

bool XPictureBuffer::resize(int width, int height, std::string& problem) {
    if (width == width_ && height == height_ && image_ != nullptr) return true;
    release();
    // An empty size succeeds without an image: pixels then gives null, pitch gives 0 and put does
    // nothing.
    if (width <= 0 || height <= 0) return true;
    if (try_shared_memory_) {
        shared_memory_ = make_shared(width, height);
        // A server on another machine cannot reach our memory; no use asking
        // again at the next size.
        if (!shared_memory_) try_shared_memory_ = false;
    }
    if (!shared_memory_) {
        image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (image_ != nullptr) {
            // Allocated with calloc because XDestroyImage hands this memory to free.
            image_->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image_->bytes_per_line),
                                                          static_cast<std::size_t>(height)));
            if (image_->data == nullptr) {
                XDestroyImage(image_);
                image_ = nullptr;
            }
        }
    }
    if (image_ == nullptr) {
        problem = "no memory for a picture of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Checked for both kinds of image, since depth does not fix the storage: 24-bit pixels may be
    // packed in three bytes, while pixels hands out whole 32-bit words.
    if (image_->bits_per_pixel != 32 || image_->byte_order != host_byte_order()) {
        release();
        problem = "the X server stores pixels in a layout linetrail does not draw in";
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

std::uint32_t* XPictureBuffer::pixels() const {
    return image_ == nullptr ? nullptr : reinterpret_cast<std::uint32_t*>(image_->data);
}

int XPictureBuffer::pitch() const {
    // Xlib counts a row in bytes, callers in pixels: 2560 bytes make a pitch of 640.
    return image_ == nullptr ? 0 : image_->bytes_per_line / 4;
}

void XPictureBuffer::ready_to_draw() {
    if (!awaiting_completion_) return;
    // Not said yet (a busy server, or a put that failed and never will):
    // once the server has answered everything sent, it has taken them.
    XSync(display_, False);
    awaiting_completion_ = false;
}

void XPictureBuffer::put(int x, int y, int width, int height) {
    if (image_ == nullptr || width <= 0 || height <= 0) return;
    // Another rectangle follows, so the held one is not the frame's last and goes out without
    // asking for an event. Three puts and a finish send two silent requests and one that reports.
    if (put_waiting_) send_put(false);
    put_waiting_ = true;
    put_x_ = x;
    put_y_ = y;
    put_width_ = width;
    put_height_ = height;
}

void XPictureBuffer::send_put(bool tell_when_taken) {
    put_waiting_ = false;
    const auto width = static_cast<unsigned>(put_width_);
    const auto height = static_cast<unsigned>(put_height_);
    if (!shared_memory_) {
        // XPutImage takes its own copy of the pixels, so there is no completion to wait for.
        // Source and target positions are equal because the image lies over the window from its
        // top left corner.
        XPutImage(display_, window_, gc_, image_, put_x_, put_y_, put_x_, put_y_, width, height);
        return;
    }
    if (tell_when_taken) {
        // Read before the put is issued, while the next serial is still the put's own.
        completion_serial_ = NextRequest(display_);
        awaiting_completion_ = true;
    }
    XShmPutImage(display_, window_, gc_, image_, put_x_, put_y_, put_x_, put_y_, width, height,
                 tell_when_taken ? True : False);
}

void XPictureBuffer::finish() {
    if (!put_waiting_) return;  // nothing changed, nothing to send
    send_put(true);
    // Pushes out requests still in Xlib's buffer, without waiting for the server to act on them.
    XFlush(display_);
}

bool XPictureBuffer::takes_event(const XEvent& event) {
    if (completion_event_ < 0 || event.type != completion_event_) return false;
    const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
    // A late event from an earlier frame has a lower serial and must not release the pixels: while
    // 120 is awaited, 118 leaves the flag set. It is still reported as taken.
    if (awaiting_completion_ && completion.serial >= completion_serial_) awaiting_completion_ = false;
    return true;
}

void XPictureBuffer::take_completions() {
    // Only a frame's last put asks for the word: one to take at most.
    if (!awaiting_completion_) return;
    XEvent event;
    // This check does not block. If the event has not come, the flag stays set and ready_to_draw
    // will sync instead.
    if (XCheckTypedEvent(display_, completion_event_, &event) == True) takes_event(event);
}

}  // namespace linetrail::host
