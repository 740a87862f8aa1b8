// A lost connection to the X server (the server killed, the network gone)
// would make Xlib print several lines and end the process at once, before
// any file is written. Watched, it is only noted: Xlib's calls return from
// then on, and the front end ends the run by its own rule, files and all.
#pragma once

#include <X11/Xlib.h>

namespace linetrail::host {

// Watches `display`'s connection from now on; the I/O error handler it
// replaced, to put back once the connection is closed.
XIOErrorHandler watch_x_connection_loss(Display* display);

// Whether a watched connection has been lost since the watch began.
bool x_connection_was_lost();

}  // namespace linetrail::host
