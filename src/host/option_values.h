// The checks of the options' values, apart from reading a command line, so
// that every way of starting a run (the command line, the web page's
// address) accepts and refuses exactly the same values.
#pragma once

#include <optional>
#include <string>

#include "host/options.h"

namespace linetrail::host {

// Stores the value `text` given to the option `name` ("--clock") in
// `options`. Returns the one-line refusal ("linetrail: --clock: expected
// HH:MM:SS[.CC], got 'noon'") when the value is not one the option takes,
// leaving `options` as it was; nothing for a name it does not know.
std::optional<std::string> read_option_value(const std::string& name, const std::string& text,
                                             Options& options);

}  // namespace linetrail::host
