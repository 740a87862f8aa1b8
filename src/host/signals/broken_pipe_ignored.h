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
    // inherited SIG_IGN is kept as it is, too).
    BrokenPipeIgnored();
    BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
    BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;
    // Gives SIGPIPE back its default action, when it had it.
    ~BrokenPipeIgnored();

  private:
    bool changed_ = false;
};

}  // namespace linetrail::host
