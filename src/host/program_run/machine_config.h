// The virtual PC as the options set it up, for every host that runs one (the
// command line's session and the web page): its configuration at power-on.
#pragma once

#include "host/config/options.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

// Start mode, equipment word and clock (the host's local time when --clock
// is not given).
pc::VirtualPc::Config machine_config(const Options& options);

}  // namespace linetrail::host
