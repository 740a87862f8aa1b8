// The web page's address parameters (?clock=12:00:00&speed=max), which
// mirror the command line's options and take exactly the same values, and
// the page's own short form for one of the 60 runs (?run=05).
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/config/options.h"

namespace linetrail::host {

// The parameters the page takes, by their command line names less "--".
inline constexpr const char* kPageParameterNames[] = {"clock",      "keys",      "stop-after", "speed",
                                                      "start-mode", "equipment", "look"};

// The page's own: run=NN picks the run seeded NN, a clock of 00:00:NN. The
// seed is the clock's seconds and nothing else, so an address with it gives
// anyone the same run.
inline constexpr const char* kRunParameterName = "run";

// Name and value, decoded, in the order the address gives them.
using PageParameters = std::vector<std::pair<std::string, std::string>>;

// The run's options, or one line saying what is wrong with the address
// ("speed: expected steps per second from 1, or max, got 'fast'"). Unknown and
// repeated parameters are refused, as the command line refuses them, and so
// are run and clock together.
std::variant<Options, std::string> read_page_parameters(const PageParameters& given);

}  // namespace linetrail::host
