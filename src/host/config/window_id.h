// An X window id as a person, or a screensaver daemon's environment, writes
// it: decimal, or hex as 0x... (what xwininfo prints).
#pragma once

#include <optional>
#include <string_view>

namespace linetrail::host {

// The id, or empty when `text` is not one. X ids are 32-bit, and 0 is no
// window.
std::optional<unsigned long> parse_window_id(std::string_view text);

}  // namespace linetrail::host
