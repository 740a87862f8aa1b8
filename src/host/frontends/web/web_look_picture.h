// The monitor on the page in a look other than sharp: drawn by the picture
// room's drawer at the monitor box's own pixels, so the page's canvas shows
// each of them as it is, and painted a changed rectangle at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "host/picture/look.h"
#include "host/picture/monitor_picture.h"
#include "host/picture/picture_drawer.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class WebLookPicture {
  public:
    // Paints what changed on the canvas since the last call (all of it the
    // first time, and after the look or the box changed).
    void present(const pc::VirtualPc& pc, bool cursor_lit, Look look);
    // The canvas was painted by someone else since: all of it next time.
    void forget() { whole_ = true; }

  private:
    MonitorPicture picture_;
    PictureDrawer drawer_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint8_t> part_;
    WindowSize size_;
    bool whole_ = true;
};

}  // namespace linetrail::host
