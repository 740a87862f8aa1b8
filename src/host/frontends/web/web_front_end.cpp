#include "host/frontends/web/web_front_end.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

#include "host/frontends/web/web_page.h"
#include "host/keys/physical_keys.h"
#include "host/picture/render_monitor.h"
#include "host/picture/text_cursor.h"

namespace linetrail::host {
namespace {

// An unpaced run looks at the page's clock this often, and gives the
// browser its thread back once its work budget is spent.
constexpr std::uint32_t kStepsBetweenClockReads = 512;
// The budget starts modest and learns the frame: it grows while the browser
// keeps its frame rate and shrinks as soon as a frame is missed, and always
// leaves the browser at least kBrowsersShareMs of each frame to paint and
// take input. A miss costs a millisecond, not a share: on a busy machine
// frames are missed for reasons of their own, and a budget cut by a share
// at each would soon be left with nothing.
constexpr double kFirstWorkBudgetMs = 8.0;
constexpr double kLeastWorkBudgetMs = 2.0;
constexpr double kBrowsersShareMs = 2.0;
constexpr double kBudgetGrowthMs = 0.25;
constexpr double kBudgetCutMs = 1.0;
// A frame that comes this much later than the shortest was missed.
constexpr double kMissedFrameRatio = 1.5;
// The shortest frame seen over this many is the display's frame; the count
// lets a screen with a lower rate (a window moved) be learned again.
constexpr int kFramesToLearnTheRate = 240;
constexpr double kFirstFrameMs = 1000.0 / 60;

}  // namespace

PacerClock::time_point PageClock::now() {
    const std::chrono::duration<double, std::milli> since_load(page::now_ms());
    return time_point(std::chrono::duration_cast<time_point::duration>(since_load));
}

WebFrontEnd::WebFrontEnd(ProgramRun& run, std::uint32_t steps_per_second, Look look)
    : run_(run),
      pacer_(steps_per_second, clock_),
      work_budget_ms_(kFirstWorkBudgetMs),
      shortest_frame_ms_(kFirstFrameMs) {
    std::string codes;
    for (const PhysicalKey& key : physical_keys()) {
        if (key.dom_code.empty()) continue;
        if (!codes.empty()) codes += ' ';
        codes += key.dom_code;
    }
    page::claim_keys(codes);
    page::report_speed(steps_per_second);
    page::report_look(look);
}

bool WebFrontEnd::frame(double frame_ms) {
    if (!run_.ended()) {
        type_page_keys(run_.machine(), run_.steps_done() + 1);
        follow_page_speed();
        follow_record_button();
        adapt_work_budget(frame_ms);
        const page::PageHold hold = page::asked_hold();
        if (hold.paused) {
            run_held_steps(hold.at_step);
        } else {
            // The budget counts from the frame's start: whatever the browser
            // did before handing over is part of the frame too.
            run_due_steps(std::max(frame_ms + work_budget_ms_, page::now_ms() + 1.0));
        }
        page::report_steps(run_.steps_done());
    }
    if (run_.ended() && !reported_end_) {
        reported_end_ = true;
        recording_.finish();  // the run's last frames are its end
        page::report_state(run_.result().exited ? "ended" : "held", run_.steps_done());
    }
    present(run_.machine());
    return !run_.ended();
}

void WebFrontEnd::show_held() {
    present(run_.machine());
}

void WebFrontEnd::run_due_steps(double deadline_ms) {
    // Paced, each step once the pacer says its time has come; unpaced, as
    // many as the budget holds. Either way the clock is read only now and
    // then.
    const bool paced = pacer_.steps_per_second() != 0;
    const std::uint32_t batch = paced ? 1 : kStepsBetweenClockReads;
    std::uint32_t since_clock_read = 0;
    while (!run_.at_stop() && (!paced || pacer_.may_run(run_.steps_done() + 1))) {
        // Never past a frame to record.
        std::uint32_t last = run_.steps_done() + batch;
        if (const std::uint32_t frame = recording_.next_frame_after(run_.steps_done()); frame != 0)
            last = std::min(last, frame);
        const bool went_on = run_.run_to(last);
        recording_.after_step(run_.machine(), run_.steps_done());
        if (!went_on) return;
        since_clock_read += batch;
        if (since_clock_read >= kStepsBetweenClockReads) {
            since_clock_read = 0;
            if (page::now_ms() >= deadline_ms) break;
        }
    }
    // A run at its stop ends at once, and the page holds its screen.
    if (run_.at_stop()) run_.run_to_end();
}

void WebFrontEnd::run_held_steps(std::uint32_t at_step) {
    // Keys typed while paused wait in the machine's keyboard buffer for the
    // program's next key test; the pace counts again once the run goes on.
    if (run_.steps_done() < at_step && run_.run_to(at_step) && run_.at_stop()) run_.run_to_end();
    pacer_.start_over();
}

void WebFrontEnd::follow_record_button() {
    while (page::take_record_request()) recording_.toggle(pacer_.steps_per_second());
}

void WebFrontEnd::follow_page_speed() {
    const std::uint32_t asked = page::asked_speed();
    if (asked == pacer_.steps_per_second()) return;
    pacer_.change_speed(asked);
    page::report_speed(asked);
}

void WebFrontEnd::adapt_work_budget(double frame_ms) {
    const double since_last = frame_ms - last_frame_ms_;
    const bool first = last_frame_ms_ < 0;
    last_frame_ms_ = frame_ms;
    if (first || since_last <= 0) return;
    if (since_last < shortest_frame_ms_ || ++frames_since_shortest_ > kFramesToLearnTheRate) {
        shortest_frame_ms_ = since_last;
        frames_since_shortest_ = 0;
    }
    if (since_last > kMissedFrameRatio * shortest_frame_ms_) {
        work_budget_ms_ -= kBudgetCutMs;
    } else {
        work_budget_ms_ += kBudgetGrowthMs;
    }
    work_budget_ms_ = std::clamp(work_budget_ms_, kLeastWorkBudgetMs,
                                 std::max(kLeastWorkBudgetMs, shortest_frame_ms_ - kBrowsersShareMs));
    page::report_work_budget(work_budget_ms_);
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
            case PhysicalKeyAction::Kind::record:      // the page's Record button records
                break;
            case PhysicalKeyAction::Kind::none:
                break;
        }
    }
}

void WebFrontEnd::present(const pc::VirtualPc& pc) {
    const bool cursor_lit = cursor_lit_at(std::chrono::steady_clock::now() - started_);
    const Look look = page::asked_look();
    if (look != shown_look_) {
        // Another look paints the whole canvas afresh.
        shown_width_ = 0;
        look_picture_.forget();
        shown_look_ = look;
    }
    render_monitor(pc, cursor_lit, screen_);
    const pc::CursorView cursor = pc.cursor();
    if (cursor.visible && cursor.cell_width > 0) {
        page::report_cursor(cursor.column * cursor.cell_width, cursor.row * cursor.cell_height,
                            cursor.cell_width, cursor.cell_height);
    } else {
        page::report_cursor(-1, -1, 0, 0);
    }
    if (look != Look::sharp) {
        look_picture_.present(pc, cursor_lit, look);
        return;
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

}  // namespace linetrail::host
