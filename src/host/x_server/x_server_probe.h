// Whether an X server answers at all. Xlib waits for ever on a server that
// accepts the connection but never replies (stopped, hung), so the first
// connection is made on a thread of its own and given up on after a time.
#pragma once

#include <chrono>
#include <string>

namespace linetrail::host {

enum class XServerAnswer {
    answered,  // a connection was made (and closed again)
    refused,   // no connection: no server there, or it turned us away
    silent,    // no answer within the time
};

// Probes the X server named `display` (as in DISPLAY). A thread stuck on a
// silent server is left behind: the connection is made nowhere else.
XServerAnswer probe_x_server(const std::string& display, std::chrono::milliseconds timeout);

}  // namespace linetrail::host
