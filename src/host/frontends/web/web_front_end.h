// The web page's front end: shows the machine's monitor on the page's canvas,
// types the page's key presses, and runs the program on the browser's
// animation frames. Each frame the browser calls in, the steps due run (as
// far as the frame's work budget goes) and the thread goes back to the
// browser: nothing waits inside the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "host/frontends/web/page_recording.h"
#include "host/frontends/web/web_look_picture.h"
#include "host/picture/look.h"
#include "host/program_run/pacer.h"
#include "host/program_run/program_run.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

// The page's own clock (performance.now()) for the pacer. The page never
// sleeps: it asks whether a step may run and otherwise waits for a frame.
class PageClock final : public PacerClock {
  public:
    time_point now() override;
    void sleep_until(time_point) override {}
};

class WebFrontEnd {
  public:
    // `steps_per_second` 0 runs as fast as the page goes; the page's speed
    // control may change it while the run goes on, and its look control
    // the look, `look` at first.
    WebFrontEnd(ProgramRun& run, std::uint32_t steps_per_second, Look look = Look::sharp);

    // One of the browser's animation frames, at its time `frame_ms`: the
    // page's keys typed, its speed followed, the steps due run, the monitor
    // painted. False once the run has ended: the page needs no more frames.
    bool frame(double frame_ms);
    // The monitor after the run, its cursor blinking: called every half
    // blink, which is all a held screen needs.
    void show_held();

  private:
    void run_due_steps(double deadline_ms);
    // Paused: the run stands at `at_step`, reached at once if it is not there yet.
    void run_held_steps(std::uint32_t at_step);
    void follow_page_speed();
    void adapt_work_budget(double frame_ms);
    void type_page_keys(pc::VirtualPc& pc, std::uint32_t step);
    void present(const pc::VirtualPc& pc);
    // The Record button, pressed since the last frame.
    void follow_record_button();

    ProgramRun& run_;
    PageClock clock_;
    Pacer pacer_;
    bool reported_end_ = false;
    // The work a frame may take, learned from the frames the browser gives.
    double work_budget_ms_;
    double last_frame_ms_ = -1;
    double shortest_frame_ms_;
    int frames_since_shortest_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    pc::Screen screen_;
    std::vector<std::uint8_t> shown_;  // RGBA, as last painted
    std::vector<std::uint8_t> rgba_;
    int shown_width_ = 0;
    int shown_height_ = 0;
    Look shown_look_ = Look::sharp;
    WebLookPicture look_picture_;
    PageRecording recording_;
};

}  // namespace linetrail::host
