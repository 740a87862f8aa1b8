// A lost connection to the X server (the server killed, the network gone)
// would make Xlib print several lines and end the process at once, before
// any file is written. Watched, it is only noted: Xlib's calls return from
// then on, and the front end powers the machine off as a hang-up would.
#pragma once

#include <SDL.h>

namespace linetrail::host {

// Watches the connection the window `window` was made on; nothing when it
// is not on X.
void watch_x_connection(SDL_Window* window);

// Whether the connection has been lost since the watch began.
bool x_connection_lost();

}  // namespace linetrail::host
