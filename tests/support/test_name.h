// Names for the cases of a parameterised table, so that a failure and
// `ctest -N` say what a case checks and `ctest -R` can pick it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace linetrail::test_support {

// `text` as a GoogleTest name: letters and digits kept, every run of
// anything else one underscore, none at either end. A punctuation mark that
// stands alone, as a key does ("!", "Ctrl--", "Shift-'"), is spelled out.
std::string test_name(std::string_view text);

// An integer as part of a name: "5", or "minus_5".
std::string number_name(long long value);

// A number in upper-case hexadecimal of at least `digits` digits, as the
// tests write BIOS words and colours ("1E61", "00AA00").
std::string hex(std::uint32_t value, int digits);

}  // namespace linetrail::test_support
