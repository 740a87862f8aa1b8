// Whether the X server has sent the window anything to read. Asking SDL for
// its events makes it look at the connection and keep its own books every
// time, which adds nothing in the frames nobody types or moves anything.
#pragma once

#include <SDL.h>

namespace linetrail::host {

class XInputCheck {
  public:
    // For the connection `window` was made on; when it is not on X the
    // check always says yes.
    explicit XInputCheck(SDL_Window* window);

    // Whether events wait, read already or still on the connection (or the
    // connection has ended, which only reading it tells).
    bool input_waiting() const;

  private:
    void* display_ = nullptr;  // the X Display, kept out of this header
};

}  // namespace linetrail::host
