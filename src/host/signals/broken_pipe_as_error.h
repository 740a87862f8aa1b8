// A run's outputs may be pipes, FIFOs or /dev/stdout: a reader that goes
// away must be a failed write like any other (one line, status 1, the other
// outputs still written), not SIGPIPE's death, which would drop them all.
// A SIGPIPE someone sends with kill still ends the run as before, its named
// temporaries removed.
#pragma once

#include <signal.h>

namespace linetrail::host {

class BrokenPipeAsError {
  public:
    // Catches SIGPIPE when it has its default action (an inherited SIG_IGN,
    // or someone's handler, is kept as it is).
    BrokenPipeAsError();
    BrokenPipeAsError(const BrokenPipeAsError&) = delete;
    BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;
    // Puts back SIGPIPE's default action, when it had it.
    ~BrokenPipeAsError();

  private:
    bool changed_ = false;
};

// Whether `action` is the one BrokenPipeAsError installs: a front end that
// ignores SIGPIPE while it talks to a display server may take its place.
bool is_broken_pipe_as_error(const struct sigaction& action);

}  // namespace linetrail::host
