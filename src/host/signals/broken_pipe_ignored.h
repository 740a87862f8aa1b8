// While the program talks to an X server, a server that has gone away must
// show up as a failed write, which Xlib hands to the front end's handler to
// end the run as it should, not as SIGPIPE, which would kill the process
// between closing the window and writing its files.
#pragma once

#include <signal.h>

namespace linetrail::host {

class BrokenPipeIgnored {
  public:
    // Ignores SIGPIPE unless someone who started us handles it already (an
    // inherited SIG_IGN is kept as it is, too). The run's own handler
    // (BrokenPipeAsError) is set aside meanwhile: a SIGPIPE from anywhere
    // must not end a run while a display server may raise it.
    BrokenPipeIgnored();
    BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
    BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;
    // Gives SIGPIPE back the action it had.
    ~BrokenPipeIgnored();

  private:
    bool changed_ = false;
    struct sigaction previous_ {};
};

}  // namespace linetrail::host
