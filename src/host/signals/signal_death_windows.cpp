// Windows has no signals that end a process through a handler of its own: a
// process ended from outside (TerminateProcess) runs no code at all, and the
// console's events are the stop signals' (stop_signals_windows.cpp). So
// there is nothing to guard the temporaries with here.
#include "host/signals/signal_death.h"

namespace linetrail::host {

void remove_temporaries_on_fatal_signals() {}

}  // namespace linetrail::host
