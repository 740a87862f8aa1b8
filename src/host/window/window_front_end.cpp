/*
 * Shows the virtual PC's picture in an SDL window and passes key presses back to the machine.
 * Opening starts SDL video, then creates the window and its renderer, undoing the earlier steps if
 * one fails. After that, service does the work: it looks for a stop signal on each call and, when
 * a frame is due, drains the events before presenting the picture. The two halves meet in
 * needs_redraw_, which forces a repaint even when the picture has not changed.
 */
#include "host/window/window_front_end.h"

#include <cstdlib>

#include "host/front_ends/text_cursor.h"
#include "host/window/sdl_key_map.h"
#include "host/window/window_layout.h"

namespace linetrail::host {
namespace {

// A variable that is set but empty counts as naming no display.
bool environment_names_a_display() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

// SDL would turn SIGINT and SIGTERM into a quit event, which is the close
// button's exit status; the front end handles them itself.
bool start_video(std::string& error) {
    // Hints are set before the subsystem starts because SDL reads the signal one while
    // initialising.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Read when a texture is created; enlarged pixels keep hard edges instead of blending with
    // their neighbours.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Asks about display 0 and needs the video subsystem running, so open calls it only after
// start_video.
WindowSize usable_desktop() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return {usable.w, usable.h};
}

}  // namespace

// The trial start is undone at once, so open has to start video again for itself.
bool window_display_reachable() {
    if (!environment_names_a_display()) return false;
    std::string ignored;
    if (!start_video(ignored)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(const FrontEndOptions& options, std::string& error) {
    if (!start_video(error)) return nullptr;
    const WindowSize size = initial_window_size(options.scale, usable_desktop());
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("linetrail", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.width, size.height, flags);
    if (window == nullptr) {
        // The message is copied before the clean-up, whose own SDL calls could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Typing is read from physical keys; no input method in between.
    SDL_StopTextInput();
    // The constructor is private, which rules out std::make_unique. From here the object owns the
    // window and renderer, and close destroys them.
    return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(window, renderer, options.scale));
}

WindowFrontEnd::WindowFrontEnd(SDL_Window* window, SDL_Renderer* renderer, int scale)
    : window_(window), renderer_(renderer), scale_(scale) {}

WindowFrontEnd::~WindowFrontEnd() {
    close();
}

void WindowFrontEnd::close() {
    // The destructor calls close as well, so an earlier explicit close must not release things
    // twice.
    if (closed_) return;
    closed_ = true;
    // Children go before their parents: the texture belongs to the renderer, and the renderer
    // draws in the window.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void WindowFrontEnd::service(pc::VirtualPc& pc, bool frame_due) {
    // Checked even when no frame is due, so a stop signal does not wait for the next frame.
    if (const int signal_number = StopSignals::pending())
        pc.power_off(StopSignals::exit_status_for(signal_number));
    if (!frame_due) return;
    // Events come first so that a redraw they ask for happens in this same frame.
    handle_events(pc);
    present(pc);
}

void WindowFrontEnd::handle_events(pc::VirtualPc& pc) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                pc.power_off(0);
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) pc.power_off(0);
                needs_redraw_ = true;  // exposed, resized, restored: draw it again
                break;
            case SDL_KEYDOWN: {
                const WindowKeyAction action =
                    translate_window_key(event.key.keysym.scancode, event.key.keysym.mod);
                switch (action.kind) {
                    case WindowKeyAction::Kind::key:
                        pc.type_key(action.word);
                        break;
                    case WindowKeyAction::Kind::ctrl_break:
                        pc.ctrl_break();
                        break;
                    case WindowKeyAction::Kind::toggle_fullscreen:
                        // A held key sends repeats, which would flip the window back and forth;
                        // typed keys above do repeat.
                        if (event.key.repeat == 0) toggle_fullscreen();
                        break;
                    case WindowKeyAction::Kind::none:
                        break;
                }
                break;
            }
            default:
                break;
        }
    }
}

void WindowFrontEnd::toggle_fullscreen() {
    // SDL is asked for the current state, so there is no separate flag to keep in step.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    needs_redraw_ = true;
}

bool WindowFrontEnd::make_texture(int width, int height) {
    // The texture is kept until the picture changes size. After a failed creation texture_ is
    // null, so the next call tries again.
    if (texture_ != nullptr && texture_width_ == width && texture_height_ == height) return true;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    // 0x00RRGGBB words, as the machine renders them.
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    texture_width_ = width;
    texture_height_ = height;
    return texture_ != nullptr;
}

void WindowFrontEnd::present(const pc::VirtualPc& pc) {
    pc.render(screen_);
    const pc::CursorView cursor = pc.cursor();
    if (cursor.visible && cursor_lit_at(std::chrono::steady_clock::now() - started_)) {
        // A 640-pixel picture with 8-pixel cells gives 80 columns; the fallback avoids dividing by
        // zero.
        const int columns = cursor.cell_width > 0 ? screen_.width / cursor.cell_width : 80;
        draw_text_cursor(screen_, cursor, text_cursor_colour(pc, cursor, columns));
    }
    // The cursor is already drawn into screen_, so a blink counts as a changed picture.
    const bool same_picture = screen_.width == shown_screen_.width &&
                              screen_.height == shown_screen_.height &&
                              screen_.pixels == shown_screen_.pixels;
    if (same_picture && !needs_redraw_) return;
    needs_redraw_ = false;
    // Swapping keeps the new picture for the next comparison without copying its pixels.
    std::swap(screen_, shown_screen_);
    if (shown_screen_.width <= 0 || shown_screen_.height <= 0) return;
    if (!make_texture(shown_screen_.width, shown_screen_.height)) return;
    // The pitch is in bytes: 640 pixels a row makes 2560.
    SDL_UpdateTexture(texture_, nullptr, shown_screen_.pixels.data(),
                      shown_screen_.width * static_cast<int>(sizeof(std::uint32_t)));

    int output_width = 0;
    int output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const PictureRect place = picture_rect({output_width, output_height}, scale_);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    // Clearing to black paints whatever the picture leaves uncovered.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

}  // namespace linetrail::host
