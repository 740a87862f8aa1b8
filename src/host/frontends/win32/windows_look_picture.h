// The Win32 window's picture in a look other than sharp: drawn by the
// picture room's drawer into pixels of the client area's size, what changed
// only, and put on the window with SetDIBitsToDevice, one to one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "host/picture/look.h"
#include "host/picture/monitor_picture.h"
#include "host/picture/picture_drawer.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class WindowsLookPicture {
  public:
    // Brings the picture up to what `pc` shows in `look` and puts what
    // changed (all of it after the look or the size changed) on `device`.
    void present(HDC device, const pc::VirtualPc& pc, bool cursor_lit, Look look, WindowSize client);
    // Puts all of it again (the window was uncovered), or black when none
    // has been drawn at this size yet.
    void repaint(HDC device, WindowSize client);
    // Drawn whole at the next present().
    void forget() { whole_ = true; }

  private:
    void put(HDC device, const PictureRect& rect);

    MonitorPicture picture_;
    PictureDrawer drawer_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> part_;
    WindowSize size_;
    bool whole_ = true;
};

}  // namespace linetrail::host
