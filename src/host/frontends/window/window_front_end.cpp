#include "host/frontends/window/window_front_end.h"

#include <SDL_syswm.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/files/screenshot.h"
#include "host/frontends/window/open_deadline.h"
#include "host/frontends/window/sdl_key_map.h"
#include "host/frontends/window/x_connection_watch.h"
#include "host/frontends/window/x_input_check.h"
#include "host/icon/icon_drawing.h"
#include "host/picture/monitor_picture.h"
#include "host/picture/text_cursor.h"
#include "host/picture/window_layout.h"
#include "host/text/message_text.h"
#include "host/x_server/x_picture_buffer.h"
#include "host/x_server/x_server_probe.h"

namespace linetrail::host {
namespace {

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

bool environment_names_a_display() {
    return is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
}

// SDL would wait for ever on an X server that does not answer; we ask it
// first, and give up after this long.
constexpr std::chrono::seconds kXServerAnswerTimeout{3};

// Once the server has answered, starting SDL on it and making the window
// take well under a second; a server that stops answering meanwhile is given
// up on after this long.
constexpr std::chrono::seconds kOpenTimeout{10};

// A display's name as a message shows it: one line, no terminal command.
std::string shown(const char* display) {
    return display != nullptr ? without_controls(display) : std::string("(none)");
}

std::string stopped_answering(const char* display) {
    return "cannot open a window on display " + shown(display) +
           ": the display server stopped answering (gave up after " + std::to_string(kOpenTimeout.count()) +
           " seconds)";
}

// Whether SDL, left to the drivers chosen below, tries X first.
bool x_server_comes_first() {
    if (!is_set("DISPLAY")) return false;
    const char* const driver = std::getenv("SDL_VIDEODRIVER");
    return driver == nullptr || *driver == 0 || std::strncmp(driver, "x11", 3) == 0;
}

// SDL would turn SIGINT and SIGTERM into a quit event, which is the close
// button's exit status; the front end handles them itself.
bool start_video(std::string& error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL keeps the desktop awake by default, as for a film; an animation
    // like this one is a screensaver's kind of picture and must never be the
    // reason the desktop's own screensaver stays away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The picture is scaled by us into the window's own pixels; a renderer
    // under the window surface would only add a copy, and without graphics
    // hardware a slow one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only the desktops the environment names: left to itself SDL would fall
    // back to a window nobody sees. SDL_VIDEODRIVER, when set, still decides.
    if (!is_set("SDL_VIDEODRIVER")) {
        if (!environment_names_a_display()) {
            error = "cannot open a window: no graphical display (DISPLAY and WAYLAND_DISPLAY are not set)";
            return false;
        }
        const char* drivers = !is_set("WAYLAND_DISPLAY") ? "x11"
                              : is_set("DISPLAY")        ? "x11,wayland"
                                                         : "wayland";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    }
    if (x_server_comes_first()) {
        const std::string display = std::getenv("DISPLAY");
        if (probe_x_server(display, kXServerAnswerTimeout) == XServerAnswer::silent) {
            error = "cannot open a window on display " + without_controls(display) +
                    ": the X server does not answer (gave up after " +
                    std::to_string(kXServerAnswerTimeout.count()) + " seconds)";
            return false;
        }
    }
    const char* display = is_set("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
    const OpenDeadline deadline(kOpenTimeout, stopped_answering(display));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "cannot open a window on display " + shown(display) + ": " + without_controls(SDL_GetError());
        return false;
    }
    return true;
}

// The window's name, how to quit, how to change the look and how to
// record, which nothing else in it says.
constexpr const char* kTitle = "Linetrail - Esc quits, F9 look, Shift+F12 records";
constexpr const char* kRecordingTitle = "Linetrail - recording, Shift+F12 stops - Esc quits";

// F9 turns to the next look. The program reads every key and acts on Esc
// alone, so the window may keep this one for itself; with Ctrl or Alt it
// is left to the machine.
bool is_look_key(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_F9 && (key.mod & (KMOD_CTRL | KMOD_ALT)) == 0;
}

// The window's own icon, for the task bar and the window switcher: the
// installed icon's drawing, at the size desktops ask of a window most.
constexpr int kIconSize = 64;

void set_own_icon(SDL_Window* window) {
    IconPicture icon = draw_icon(kIconSize);
    SDL_Surface* const surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.pixels.data(), icon.size, icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) return;  // a window without its icon still works
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// The window's pixels held in memory the X server shares, when SDL's window
// is on X and the server has it; else null, and SDL's surface does.
std::unique_ptr<XPictureBuffer> shared_x_pixels(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* const display = info.info.x11.display;
    const Window x_window = info.info.x11.window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, x_window, &attributes) == 0) return nullptr;
    auto pixels = std::make_unique<XPictureBuffer>(display, x_window, attributes.visual, attributes.depth);
    std::string problem;
    if (!pixels->unsupported_layout().empty() ||
        !pixels->resize(attributes.width, attributes.height, problem) || !pixels->shares_memory()) {
        return nullptr;
    }
    return pixels;
}

WindowSize usable_desktop() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return {usable.w, usable.h};
}

}  // namespace

bool window_display_reachable() {
    if (!environment_names_a_display()) return false;
    std::string ignored;
    return WindowFrontEnd::available(ignored);
}

bool WindowFrontEnd::available(std::string& error) {
    const BrokenPipeIgnored broken_pipe_ignored;
    if (!start_video(error)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(const FrontEndOptions& options, std::string& error) {
    auto broken_pipe_ignored = std::make_unique<BrokenPipeIgnored>();
    if (!start_video(error)) return nullptr;
    const OpenDeadline deadline(kOpenTimeout, stopped_answering(std::getenv("DISPLAY")));
    const WindowSize size = initial_window_size(options.scale, usable_desktop());
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, flags);
    if (window == nullptr || SDL_GetWindowSurface(window) == nullptr) {
        error = "cannot open a window: " + without_controls(SDL_GetError());
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    set_own_icon(window);
    // Typing is read from physical keys; no input method in between.
    SDL_StopTextInput();
    watch_x_connection(window);
    auto front_end = std::unique_ptr<WindowFrontEnd>(
        new WindowFrontEnd(window, options.scale, options.stretch, std::move(broken_pipe_ignored)));
    front_end->drawer_.set_look(options.look);
    front_end->x_pixels_ = shared_x_pixels(window);
    return front_end;
}

WindowFrontEnd::WindowFrontEnd(SDL_Window* window, int scale, bool stretch,
                               std::unique_ptr<BrokenPipeIgnored> broken_pipe_ignored)
    : window_(window),
      input_check_(window),
      scale_(scale),
      stretch_(stretch),
      broken_pipe_ignored_(std::move(broken_pipe_ignored)) {}

WindowFrontEnd::~WindowFrontEnd() {
    close();
}

void WindowFrontEnd::close() {
    if (closed_) return;
    closed_ = true;
    if (converted_ != nullptr) SDL_FreeSurface(converted_);
    x_pixels_.reset();
    if (x_connection_lost()) {
        // Taking the window down waits for the server to say it is gone,
        // which a lost server never does: the process leaves it to the end.
        const char* const display = std::getenv("DISPLAY");
        std::fprintf(stderr, "linetrail: lost the connection to display %s\n",
                     display != nullptr ? without_controls(display).c_str() : "");
        return;
    }
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    broken_pipe_ignored_.reset();
}

std::optional<int> WindowFrontEnd::service(pc::VirtualPc& pc, bool frame_due) {
    if (!frame_due) return std::nullopt;
    // Before SDL reads the connection, which would drop the server's word
    // that the last frame's pixels are taken.
    if (x_pixels_ != nullptr && !x_connection_lost()) x_pixels_->take_completions();
    if (!handle_events(pc)) return 0;
    // The display is gone as surely as on a hang-up.
    if (x_connection_lost()) return StopSignals::exit_status_for(SIGHUP);
    restore_title();
    present(pc);
    return std::nullopt;
}

bool WindowFrontEnd::handle_events(pc::VirtualPc& pc) {
    // SDL is asked to read the connection when something waits there, and
    // now and then besides for what it times itself (focus changes).
    if (++frames_since_pumped_ >= kFramesBetweenPumps || input_check_.input_waiting()) {
        SDL_PumpEvents();
        frames_since_pumped_ = 0;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                needs_redraw_ = true;  // exposed, resized, restored: draw it again
                break;
            case SDL_MOUSEMOTION:
                pointer_.mouse_moved(std::chrono::steady_clock::now());
                break;
            case SDL_KEYDOWN: {
                if (is_look_key(event.key.keysym)) {
                    if (event.key.repeat == 0) change_look();
                    break;
                }
                const PhysicalKeyAction action =
                    translate_window_key(event.key.keysym.scancode, event.key.keysym.mod);
                switch (action.kind) {
                    case PhysicalKeyAction::Kind::key:
                        pc.type_key(action.word);
                        break;
                    case PhysicalKeyAction::Kind::ctrl_break:
                        pc.ctrl_break();
                        break;
                    case PhysicalKeyAction::Kind::toggle_fullscreen:
                        if (event.key.repeat == 0) toggle_fullscreen();
                        break;
                    case PhysicalKeyAction::Kind::screenshot:
                        if (event.key.repeat == 0) take_screenshot(pc);
                        break;
                    case PhysicalKeyAction::Kind::record:
                        if (event.key.repeat == 0) ++record_requests_;
                        break;
                    case PhysicalKeyAction::Kind::none:
                        break;
                }
                break;
            }
            default:
                break;
        }
    }
    update_pointer();
    return true;
}

void WindowFrontEnd::take_screenshot(const pc::VirtualPc& pc) {
    // What the window shows: the 4:3 picture at the window's whole scale.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const int scale = whole_scale_of({width, height});
    tell(screenshot_message(save_screenshot(pc, scale)));
}

int WindowFrontEnd::take_record_requests() {
    const int requests = record_requests_;
    record_requests_ = 0;
    return requests;
}

void WindowFrontEnd::tell(const std::string& line) {
    const std::string title = "linetrail: " + line;
    SDL_SetWindowTitle(window_, title.c_str());
    title_shown_until_ = std::chrono::steady_clock::now() + kMessageTime;
}

void WindowFrontEnd::change_look() {
    drawer_.set_look(next_look(drawer_.look()));
    needs_redraw_ = true;
    tell(std::string("the ") + look_name(drawer_.look()) + " look (F9: the next)");
}

void WindowFrontEnd::show_recording(bool recording) {
    recording_ = recording;
    if (!title_shown_until_) SDL_SetWindowTitle(window_, recording_ ? kRecordingTitle : kTitle);
}

void WindowFrontEnd::restore_title() {
    if (!title_shown_until_ || std::chrono::steady_clock::now() < *title_shown_until_) return;
    SDL_SetWindowTitle(window_, recording_ ? kRecordingTitle : kTitle);
    title_shown_until_.reset();
}

void WindowFrontEnd::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    needs_redraw_ = true;
}

void WindowFrontEnd::update_pointer() {
    pointer_.set_fullscreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
    const bool shown = pointer_.shown(std::chrono::steady_clock::now());
    if (shown == pointer_shown_) return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    pointer_shown_ = shown;
}

SDL_Surface* WindowFrontEnd::drawing_surface(SDL_Surface* window_surface) {
    const SDL_PixelFormat& format = *window_surface->format;
    if (format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0x00FF00 &&
        format.Bmask == 0x0000FF) {
        return window_surface;
    }
    if (converted_ == nullptr || converted_->w != window_surface->w || converted_->h != window_surface->h) {
        if (converted_ != nullptr) SDL_FreeSurface(converted_);
        converted_ = SDL_CreateRGBSurfaceWithFormat(0, window_surface->w, window_surface->h, 32,
                                                    SDL_PIXELFORMAT_RGB888);
    }
    return converted_;
}

void WindowFrontEnd::present(const pc::VirtualPc& pc) {
    picture_.update(pc, cursor_lit_at(std::chrono::steady_clock::now() - started_));
    const pc::Screen& screen = picture_.screen();
    // A frame not drawn leaves the rows it changed to be drawn: all of them, next time.
    if (screen.width <= 0 || screen.height <= 0) {
        needs_redraw_ = true;
        return;
    }
    if (x_pixels_ != nullptr) {
        if (!x_connection_lost()) present_on_x();
    } else {
        present_on_surface();
    }
}

const std::vector<PictureRect>& WindowFrontEnd::draw(const WindowPixels& pixels) {
    const bool whole = needs_redraw_ || pixels.width != surface_width_ || pixels.height != surface_height_ ||
                       picture_.size_changed();
    const PictureRect place = picture_place({pixels.width, pixels.height}, scale_, stretch_);
    const std::vector<PictureRect>& put = drawer_.draw(picture_, whole, place, pixels);
    needs_redraw_ = false;
    surface_width_ = pixels.width;
    surface_height_ = pixels.height;
    return put;
}

void WindowFrontEnd::present_on_x() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    std::string problem;
    if (!x_pixels_->resize(width, height, problem) || x_pixels_->pixels() == nullptr) {
        needs_redraw_ = true;
        return;
    }
    x_pixels_->ready_to_draw();
    const WindowPixels pixels{x_pixels_->pixels(), x_pixels_->width(), x_pixels_->height(),
                              x_pixels_->pitch(), x_pixels_->extra_bits()};
    for (const PictureRect& rect : draw(pixels)) x_pixels_->put(rect.x, rect.y, rect.width, rect.height);
    x_pixels_->finish();
}

void WindowFrontEnd::present_on_surface() {
    SDL_Surface* const window_surface = SDL_GetWindowSurface(window_);
    SDL_Surface* const surface = window_surface != nullptr ? drawing_surface(window_surface) : nullptr;
    if (surface == nullptr) {
        needs_redraw_ = true;
        return;
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const WindowPixels pixels{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                              surface->pitch / 4, surface->format->Amask};
    const std::vector<PictureRect>& put = draw(pixels);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (put.empty()) return;
    changed_rects_.clear();
    for (const PictureRect& rect : put) changed_rects_.push_back({rect.x, rect.y, rect.width, rect.height});
    if (surface != window_surface) {
        for (SDL_Rect rect : changed_rects_) SDL_BlitSurface(surface, &rect, window_surface, &rect);
    }
    SDL_UpdateWindowSurfaceRects(window_, changed_rects_.data(), static_cast<int>(changed_rects_.size()));
}

}  // namespace linetrail::host
