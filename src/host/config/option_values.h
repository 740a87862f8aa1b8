// An option's value read by the option's name, apart from reading a command
// line, so that every way of starting a run (the command line, the web
// page's address) accepts and refuses exactly the same values, in the same
// words. The checks themselves are the option table's readers. The web
// page, built without the command line's parser, takes this file and the
// table; so steps_per_second (options.h) is defined here too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/config/options.h"

namespace linetrail::host {

// The option called `name` by any of its names ("--clock", "-h"), or null.
const OptionDefinition* find_option(std::string_view name);

// Stores the value `text` given to `option` (empty for a flag) in
// `options`. Returns the one-line refusal ("linetrail: --clock: expected
// HH:MM:SS[.CC], got 'noon'") when the option does not take it; an option
// that takes a value never takes an empty one.
std::optional<std::string> read_option_value(const OptionDefinition& option, const std::string& text,
                                             Options& options);

}  // namespace linetrail::host
