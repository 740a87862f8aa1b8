// Text the user gave, shown back inside a one-line message.
#pragma once

#include <string>
#include <string_view>

namespace linetrail::host {

// `text` in single quotes with every control character written out (\n, \t,
// \e, \x7F, ...) and every byte that is not UTF-8 as \xHH, so a value can
// neither break the message's line nor send the terminal a command.
std::string in_quotes(std::string_view text);

// The same without the quotes, for a message that holds text of its own.
std::string without_controls(std::string_view text);

}  // namespace linetrail::host
