// Real time for the pacer: the steady clock, and a sleep a stop signal cuts
// short.
#pragma once

#include "host/program_run/pacer.h"

namespace linetrail::host {

PacerClock& system_pacer_clock();

}  // namespace linetrail::host
