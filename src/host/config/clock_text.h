// The machine's time of day at power-on, as given with --clock or taken from
// the host.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "pc/time_of_day.h"

namespace linetrail::host {

// "HH:MM:SS" or "HH:MM:SS.CC" (hundredths), two digits each, 00:00:00 to
// 23:59:59.99. Empty for anything else.
std::optional<pc::TimeOfDay> parse_clock(std::string_view text);

// The host's local time of day at `now`, to the hundredth of a second.
pc::TimeOfDay local_time_of_day(std::chrono::system_clock::time_point now);

}  // namespace linetrail::host
