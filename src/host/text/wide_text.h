// Windows speaks UTF-16; the rest of the host speaks UTF-8. The two
// conversions every Windows room needs, and the system's words for an error.
#pragma once

#include <string>
#include <string_view>

namespace linetrail::host {

// `text` as UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring wide_text(std::string_view text);

// `text` as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_text(std::wstring_view text);

// What the system says error `code` (a GetLastError() value) means, on one
// line, without the full stop Windows ends it with.
std::string system_error_text(unsigned long code);

}  // namespace linetrail::host
