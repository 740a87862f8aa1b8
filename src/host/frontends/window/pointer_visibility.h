// Whether the window's pointer shows. Over a picture that fills the screen
// it is in the way, so there it hides, comes back as soon as the mouse
// moves and hides again once the mouse has been still a while, as video
// players do; over a window among others it always shows.
#pragma once

#include <chrono>
#include <optional>

namespace linetrail::host {

class PointerVisibility {
  public:
    using Clock = std::chrono::steady_clock;
    // How long the pointer stays after the mouse last moved.
    static constexpr std::chrono::seconds kShownAfterMoving{2};

    // Going to full screen hides the pointer at once, whenever the mouse moved.
    void set_fullscreen(bool fullscreen);
    void mouse_moved(Clock::time_point now);
    bool shown(Clock::time_point now) const;

  private:
    bool fullscreen_ = false;
    std::optional<Clock::time_point> moved_at_;
};

}  // namespace linetrail::host
