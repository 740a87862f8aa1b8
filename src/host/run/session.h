// One run of the program on a fresh virtual PC, from the command line's
// options to the files it leaves behind.
#pragma once

#include <ostream>

#include "host/config/options.h"

namespace linetrail::host {

// Checks what can be checked before the machine starts (display, where the
// files go, two outputs on one file) and opens the outputs, runs the program
// until it ends or the host powers the machine off, streaming --trace, then
// puts the files in place. Returns the process's exit status:
// the program's exit code; 0 after --stop-after; 128+N when signal N (SIGTERM,
// SIGINT, SIGHUP) powered the machine off; 2 when the run could not start
// (one line on `errors`, nothing created); 1 when a file could not be written
// after it.
int run_session(const Options& options, std::ostream& errors);

}  // namespace linetrail::host
