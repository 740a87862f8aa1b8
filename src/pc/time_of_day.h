// A time of day as DOS reports it: hour, minute, second and hundredths.
#pragma once

#include <chrono>
#include <cstdint>

namespace linetrail::pc {

struct TimeOfDay {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
};

constexpr bool operator==(const TimeOfDay& a, const TimeOfDay& b) {
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.hundredths == b.hundredths;
}

// Hundredths of a second since midnight, 0 .. 8'639'999.
std::int64_t hundredths_since_midnight(const TimeOfDay& time);
// `start` moved on by `elapsed` (whole hundredths, rounded down), wrapping at
// midnight. A negative elapsed time counts as none: the clock never runs back.
TimeOfDay advanced(const TimeOfDay& start, std::chrono::nanoseconds elapsed);

}  // namespace linetrail::pc
