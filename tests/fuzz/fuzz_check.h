// What every harness checks besides "no crash, no sanitizer report".
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace linetrail::fuzz {

// Stops the run, so libFuzzer keeps the input that broke a rule.
inline void require(bool holds, const char* rule) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", rule);
        std::abort();
    }
}

// A message for the user: one line, nothing a terminal would act on.
inline bool is_one_clean_line(std::string_view message) {
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace linetrail::fuzz
