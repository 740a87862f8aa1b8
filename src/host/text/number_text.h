// Whole numbers as a person writes them on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace linetrail::host {

enum class NumberBase {
    decimal,         // "300"
    hex_prefixed,    // "0x1C0D" (0X too)
    decimal_or_hex,  // either of the above
};

// The value of `text` when it is a number of that form no larger than
// `maximum`: digits only, no sign, no blanks, nothing after them.
std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t maximum, NumberBase base);

}  // namespace linetrail::host
