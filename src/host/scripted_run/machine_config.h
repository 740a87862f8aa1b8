// The virtual PC as the options set it up, for every host that runs one (the
// command line's session and the web page): its configuration at power-on,
// and the scripted keys typed just before their key tests.
#pragma once

#include <cstdint>

#include "host/config/options.h"
#include "host/keys/key_script.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

// Start mode, equipment word and clock (the host's local time when --clock
// is not given).
pc::VirtualPc::Config machine_config(const Options& options);

// Types the keys scripted for every step up to `step` that are not typed yet.
void type_scripted_keys(KeyScript& keys, pc::VirtualPc& machine, std::uint32_t step);

}  // namespace linetrail::host
