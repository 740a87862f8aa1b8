// The monitor's picture kept up to date from one frame to the next, and
// where it changed since the last: what a front end draws again. In a
// graphics mode on the colour monitor the changes come from comparing video
// memory with the copy last shown (16 KiB, a few microseconds), and only the
// rows they touch are rendered; anything else (a text mode and its cursor,
// the monochrome screen, a change of mode, palette, background or start
// address) is rendered whole and compared picture to picture.
#pragma once

#include <cstdint>
#include <vector>

#include "host/picture/picture_scaler.h"
#include "host/picture/video_memory_changes.h"
#include "host/picture/window_layout.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class MonitorPicture {
  public:
    // Brings the picture to what `pc`'s monitor shows, as render_monitor()
    // draws it with `cursor_lit`.
    void update(const pc::VirtualPc& pc, bool cursor_lit);

    const pc::Screen& screen() const { return screen_; }
    // Runs of rows [begin, end) that differ from the picture before the last
    // update, top to bottom; every row when its size changed.
    const std::vector<RowSpan>& changed_rows() const { return changed_; }
    // Rectangles of the picture, in its own pixels and top to bottom, that
    // hold every pixel that differs from the picture before the last update
    // (and few that do not); the whole picture when its size changed. A line
    // drawn across the screen changes a few pixels of many rows: a window
    // scales and puts only these.
    const std::vector<PictureRect>& changed_areas() const { return areas_; }
    // Whether the last update changed the picture's size (the first one does).
    bool size_changed() const { return size_changed_; }

  private:
    bool update_from_memory(const pc::VirtualPc& pc);
    void add_changed_piece(int row, int begin, int end);

    pc::Screen screen_;
    pc::Screen rendered_;
    std::vector<RowSpan> changed_;
    std::vector<PictureRect> areas_;
    bool size_changed_ = true;
    // What the picture was last rendered from in a graphics mode.
    VideoMemoryChanges memory_;
};

}  // namespace linetrail::host
