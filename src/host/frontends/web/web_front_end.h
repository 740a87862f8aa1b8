// The web page's front end: shows the machine's monitor on the page's canvas,
// types the page's key presses, and paces the run on the browser's animation
// frames. The program never returns to the browser by itself, so the front
// end gives the browser its thread back at the key tests where a frame is
// due (with Asyncify, the program's stack waits meanwhile).
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "pc/virtual_pc.h"

namespace linetrail::host {

class WebFrontEnd {
  public:
    // `steps_per_second` 0 runs as fast as the page goes; the page's speed
    // control may change it while the run goes on.
    explicit WebFrontEnd(std::uint32_t steps_per_second);

    // The status check of key test `step`, for a step at or after
    // next_service(): shows the frame and waits for the next one when this
    // frame's steps are done.
    void service(pc::VirtualPc& pc, std::uint32_t step);
    // The first key test the front end needs to see again.
    std::uint32_t next_service() const { return next_service_; }

    // Paints what the monitor shows now, with the text cursor as it blinks.
    void present(const pc::VirtualPc& pc);
    // The monitor after the run: the cursor keeps blinking; never returns.
    [[noreturn]] void keep_showing(const pc::VirtualPc& pc);

  private:
    void wait_for_next_frame(pc::VirtualPc& pc, std::uint32_t step);
    void follow_page_speed();
    void adapt_work_budget(double frame_ms);
    void type_page_keys(pc::VirtualPc& pc, std::uint32_t step);

    std::uint32_t steps_per_second_;
    std::uint32_t next_service_ = 1;
    // Paced runs: the page time at which `origin_steps_` steps had finished.
    bool paced_from_origin_ = false;
    double origin_ms_ = 0;
    std::uint32_t origin_steps_ = 0;
    // Every run: this frame's work ends after step `frame_last_step_` or at
    // `frame_deadline_ms_`, whichever comes first, so no speed can keep the
    // browser from painting and answering.
    std::uint32_t frame_last_step_ = 0;
    double frame_deadline_ms_ = 0;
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
};

}  // namespace linetrail::host
