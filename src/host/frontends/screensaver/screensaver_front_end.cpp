#include "host/frontends/screensaver/screensaver_front_end.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/config/window_id.h"
#include "host/picture/monitor_picture.h"
#include "host/picture/text_cursor.h"
#include "host/picture/window_layout.h"
#include "host/text/message_text.h"
#include "host/x_server/x_connection_loss.h"
#include "host/x_server/x_server_probe.h"

namespace linetrail::host {
namespace {

// A stop signal or a vanished window is how a screensaver is meant to end:
// the daemon's doing, not a failure.
constexpr int kQuietEnd = 0;

std::string hex(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

std::string display_name() {
    const char* name = std::getenv("DISPLAY");
    return name == nullptr ? std::string() : std::string(name);
}

// The display's name as a message shows it: one line, no terminal command.
std::string shown_display_name() {
    return without_controls(display_name());
}

// The window --root and --window-id mean, or 0 with the reason.
Window window_asked_for(const ForeignWindow& asked, Display* display, std::string& error) {
    if (asked.source == ForeignWindow::Source::given) return asked.id;
    const char* named = std::getenv("XSCREENSAVER_WINDOW");
    if (named == nullptr || *named == 0) return DefaultRootWindow(display);
    const auto id = parse_window_id(named);
    if (!id) {
        error = std::string(
                    "--root: XSCREENSAVER_WINDOW: expected an X window id (decimal, or hex as 0x...), "
                    "got ") +
                in_quotes(named);
        return 0;
    }
    return *id;
}

constexpr std::chrono::seconds kServerAnswerTimeout{3};

}  // namespace

std::unique_ptr<ScreensaverFrontEnd> ScreensaverFrontEnd::open(const FrontEndOptions& options,
                                                               std::string& error) {
    const ForeignWindow asked = options.foreign_window.value_or(ForeignWindow{});
    const char* const option = asked.source == ForeignWindow::Source::given ? "--window-id" : "--root";
    if (display_name().empty()) {
        error = std::string(option) + ": no X display (DISPLAY is not set)";
        return nullptr;
    }
    // Xlib would wait for ever on a server that takes the connection and
    // never answers.
    if (probe_x_server(display_name(), kServerAnswerTimeout) == XServerAnswer::silent) {
        error = std::string(option) + ": cannot open X display " + shown_display_name() +
                ": the X server does not answer";
        return nullptr;
    }
    auto broken_pipe_ignored = std::make_unique<BrokenPipeIgnored>();
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        error = std::string(option) + ": cannot open X display " + shown_display_name();
        return nullptr;
    }
    const Window window = window_asked_for(asked, display, error);
    if (window == 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    auto errors = std::make_unique<XErrorTrap>(display);
    XWindowAttributes attributes{};
    bool found = XGetWindowAttributes(display, window, &attributes) != 0;
    if (found) {
        // Structure events bring the window's new sizes and its end,
        // exposure the need to draw it again. No key or pointer events:
        // those are the daemon's.
        XSelectInput(display, window, StructureNotifyMask | ExposureMask);
        found = errors->sync_and_check() == 0;
    }
    if (!found) {
        error = std::string(option) + ": no window " + hex(window) + " on display " + shown_display_name();
        errors.reset();
        XCloseDisplay(display);
        return nullptr;
    }
    auto front_end = std::unique_ptr<ScreensaverFrontEnd>(new ScreensaverFrontEnd(
        display, window, attributes, options.scale, options.stretch, std::move(broken_pipe_ignored)));
    front_end->drawer_.set_look(options.look);
    front_end->previous_io_error_handler_ = watch_x_connection_loss(display);
    front_end->errors_ = std::move(errors);
    const std::string layout = front_end->buffer_->unsupported_layout();
    if (!layout.empty()) {
        error = std::string(option) + ": " + layout;
        front_end->close();
        return nullptr;
    }
    return front_end;
}

ScreensaverFrontEnd::ScreensaverFrontEnd(Display* display, Window window, const XWindowAttributes& attributes,
                                         int scale, bool stretch,
                                         std::unique_ptr<BrokenPipeIgnored> broken_pipe_ignored)
    : display_(display),
      window_(window),
      buffer_(std::make_unique<XPictureBuffer>(display, window, attributes.visual, attributes.depth)),
      scale_(scale),
      stretch_(stretch),
      window_width_(attributes.width),
      window_height_(attributes.height),
      broken_pipe_ignored_(std::move(broken_pipe_ignored)) {}

ScreensaverFrontEnd::~ScreensaverFrontEnd() {
    close();
}

void ScreensaverFrontEnd::close() {
    if (closed_) return;
    closed_ = true;
    buffer_.reset();
    errors_.reset();
    // The window stays as it is: it was never ours.
    XCloseDisplay(display_);
    XSetIOErrorHandler(previous_io_error_handler_);
    broken_pipe_ignored_.reset();
}

int ScreensaverFrontEnd::status_after_stop_signal(int) const {
    return kQuietEnd;
}

std::optional<int> ScreensaverFrontEnd::service(pc::VirtualPc& pc, bool frame_due) {
    if (!frame_due) return std::nullopt;
    if (!handle_events()) return kQuietEnd;
    if (!x_connection_was_lost()) {
        present(pc);
        buffer_->finish();
    }
    // A window destroyed before its DestroyNotify was read shows up as an
    // error on the drawing instead; either way it is gone.
    if (XErrorTrap::take_noted() != 0) return kQuietEnd;
    // The X server gone takes the window with it: the same quiet end, with
    // the files written as for any other.
    if (x_connection_was_lost()) return kQuietEnd;
    return std::nullopt;
}

bool ScreensaverFrontEnd::handle_events() {
    while (!x_connection_was_lost() && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (buffer_->takes_event(event)) continue;
        switch (event.type) {
            case ConfigureNotify:
                if (event.xconfigure.window == window_ &&
                    (event.xconfigure.width != window_width_ || event.xconfigure.height != window_height_)) {
                    window_width_ = event.xconfigure.width;
                    window_height_ = event.xconfigure.height;
                    needs_redraw_ = true;
                }
                break;
            case Expose:
                needs_redraw_ = true;
                break;
            case DestroyNotify:
                if (event.xdestroywindow.window == window_) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

void ScreensaverFrontEnd::present(const pc::VirtualPc& pc) {
    picture_.update(pc, cursor_lit_at(std::chrono::steady_clock::now() - started_));
    const pc::Screen& screen = picture_.screen();
    // A frame not drawn leaves the rows it changed to be drawn: all of them, next time.
    if (screen.width <= 0 || screen.height <= 0) {
        needs_redraw_ = true;
        return;
    }
    std::string problem;
    if (buffer_->width() != window_width_ || buffer_->height() != window_height_) {
        needs_redraw_ = true;
        if (!buffer_->resize(window_width_, window_height_, problem)) return;
    }
    buffer_->ready_to_draw();
    std::uint32_t* const pixels = buffer_->pixels();
    if (pixels == nullptr) {
        needs_redraw_ = true;
        return;
    }
    const bool whole = needs_redraw_ || picture_.size_changed();
    const PictureRect place = picture_place({buffer_->width(), buffer_->height()}, scale_, stretch_);
    const WindowPixels window{pixels, buffer_->width(), buffer_->height(), buffer_->pitch(),
                              buffer_->extra_bits()};
    for (const PictureRect& rect : drawer_.draw(picture_, whole, place, window))
        buffer_->put(rect.x, rect.y, rect.width, rect.height);
    needs_redraw_ = false;
}

}  // namespace linetrail::host
