// The monitor as a person sees it: the adapter's picture with the blinking
// text cursor drawn over it, as the adapter draws it. Every front end shows
// this picture, and the recorder records it.
#pragma once

#include "pc/virtual_pc.h"

namespace linetrail::host {

// The picture `pc`'s monitor shows, into `screen`, with the cursor drawn in
// when it is visible and `cursor_lit` (cursor_lit_at() of the time the
// blinking has gone on). The recorder passes false: its frames follow the
// steps, the blinking follows real time.
void render_monitor(const pc::VirtualPc& pc, bool cursor_lit, pc::Screen& screen);

}  // namespace linetrail::host
