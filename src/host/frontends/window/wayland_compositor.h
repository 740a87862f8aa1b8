// What SDL's Wayland driver needs of a compositor, asked before SDL starts:
// SDL 2.26 crashes while starting on a compositor that offers no seat (a
// headless one), where a user should be told in one line why no window
// can be had.
#pragma once

#include <string>

namespace linetrail::host {

// Empty when the compositor WAYLAND_DISPLAY names answers and offers a
// compositor, shared memory, the window manager's shell and a seat; else
// why not, for a message.
std::string wayland_compositor_problem();

}  // namespace linetrail::host
