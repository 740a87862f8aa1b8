#include "host/frontends/web/web_front_end.h"

#include <emscripten.h>

#include <utility>

#include "host/frontends/web/web_page.h"
#include "host/keys/physical_keys.h"
#include "host/picture/render_monitor.h"
#include "host/picture/text_cursor.h"

namespace linetrail::host {
namespace {

// An unpaced run looks at the page's clock this often, and gives the
// browser its thread back after this much work in a frame: enough for the
// browser to paint and take input at its full frame rate.
constexpr std::uint32_t kStepsBetweenClockReads = 512;
constexpr double kWorkPerFrameMs = 12.0;
// When the page falls this far behind (a hidden tab gets no frames), the pace
// starts over from now rather than racing to make up the lost time.
constexpr double kLargestLagMs = 250.0;

}  // namespace

WebFrontEnd::WebFrontEnd(std::uint32_t steps_per_second) : steps_per_second_(steps_per_second) {
    std::string codes;
    for (const PhysicalKey& key : physical_keys()) {
        if (key.dom_code.empty()) continue;
        if (!codes.empty()) codes += ' ';
        codes += key.dom_code;
    }
    page::claim_keys(codes);
}

void WebFrontEnd::service(pc::VirtualPc& pc, std::uint32_t step) {
    if (steps_per_second_ == 0 && page::now_ms() < frame_deadline_ms_) {
        next_service_ = step + kStepsBetweenClockReads;
        return;
    }
    present(pc);
    wait_for_next_frame(pc, step);
}

void WebFrontEnd::wait_for_next_frame(pc::VirtualPc& pc, std::uint32_t step) {
    const std::uint32_t finished = step - 1;
    for (;;) {
        const double frame_ms = page::wait_for_frame();
        type_page_keys(pc, step);
        if (steps_per_second_ == 0) {
            frame_deadline_ms_ = page::now_ms() + kWorkPerFrameMs;
            next_service_ = step + kStepsBetweenClockReads;
            return;
        }
        if (!paced_from_origin_ ||
            frame_ms - origin_ms_ > kLargestLagMs + 1000.0 * (finished - origin_steps_) / steps_per_second_) {
            paced_from_origin_ = true;
            origin_ms_ = frame_ms;
            origin_steps_ = finished;
        }
        const double due = origin_steps_ + (frame_ms - origin_ms_) * steps_per_second_ / 1000.0;
        if (due >= step) {
            // Steps `step` to `due` belong to this frame.
            next_service_ = static_cast<std::uint32_t>(due) + 1;
            return;
        }
    }
}

void WebFrontEnd::type_page_keys(pc::VirtualPc& pc, std::uint32_t step) {
    while (const auto key = page::take_key()) {
        const PhysicalKey* physical = physical_key_by_dom_code(key->code);
        if (physical == nullptr) continue;
        const PhysicalKeyAction action = translate_physical_key(physical->usb_usage, key->state);
        switch (action.kind) {
            case PhysicalKeyAction::Kind::key:
                pc.type_key(action.word);
                page::report_typed_key(step, action.word, false);
                break;
            case PhysicalKeyAction::Kind::ctrl_break:
                pc.ctrl_break();
                page::report_typed_key(step, 0, true);
                break;
            case PhysicalKeyAction::Kind::toggle_fullscreen:
                page::toggle_fullscreen();
                break;
            case PhysicalKeyAction::Kind::screenshot:  // the browser saves pictures of a page itself
                break;
            case PhysicalKeyAction::Kind::none:
                break;
        }
    }
}

void WebFrontEnd::present(const pc::VirtualPc& pc) {
    render_monitor(pc, cursor_lit_at(std::chrono::steady_clock::now() - started_), screen_);
    const pc::CursorView cursor = pc.cursor();
    if (cursor.visible && cursor.cell_width > 0) {
        page::report_cursor(cursor.column * cursor.cell_width, cursor.row * cursor.cell_height,
                            cursor.cell_width, cursor.cell_height);
    } else {
        page::report_cursor(-1, -1, 0, 0);
    }
    rgba_.resize(screen_.pixels.size() * 4);
    for (std::size_t i = 0; i < screen_.pixels.size(); ++i) {
        const std::uint32_t pixel = screen_.pixels[i];
        rgba_[i * 4 + 0] = static_cast<std::uint8_t>(pixel >> 16);
        rgba_[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba_[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
        rgba_[i * 4 + 3] = 0xFF;
    }
    // An unchanged picture (a held screen, a text screen between blinks)
    // costs the browser nothing.
    if (screen_.width == shown_width_ && screen_.height == shown_height_ && rgba_ == shown_) return;
    page::show_picture(rgba_.data(), screen_.width, screen_.height);
    std::swap(shown_, rgba_);
    shown_width_ = screen_.width;
    shown_height_ = screen_.height;
}

void WebFrontEnd::keep_showing(const pc::VirtualPc& pc) {
    const auto half_blink = std::chrono::duration_cast<std::chrono::milliseconds>(kCursorBlinkPeriod / 2);
    for (;;) {
        present(pc);
        emscripten_sleep(static_cast<unsigned>(half_blink.count()));
    }
}

}  // namespace linetrail::host
