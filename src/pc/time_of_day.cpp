/*
 * Turns a time of day into a count of hundredths and back, so that moving the clock is a single
 * addition modulo one day.
 */
#include "pc/time_of_day.h"

namespace linetrail::pc {
namespace {

constexpr std::int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;

}  // namespace

std::int64_t hundredths_since_midnight(const TimeOfDay& time) {
    return ((time.hour * 60LL + time.minute) * 60 + time.second) * 100 + time.hundredths;
}

TimeOfDay advanced(const TimeOfDay& start, std::chrono::nanoseconds elapsed) {
    const std::int64_t step = elapsed.count() > 0 ? elapsed.count() / 10'000'000 : 0;
    // Reducing the step first keeps the sum below two days. 23:59:59.99 plus 10 ms makes
    // 8'640'000, which wraps to 00:00:00.00.
    std::int64_t t = (hundredths_since_midnight(start) + step % kHundredthsPerDay) % kHundredthsPerDay;
    TimeOfDay time;
    time.hundredths = static_cast<std::uint8_t>(t % 100);
    t /= 100;
    time.second = static_cast<std::uint8_t>(t % 60);
    t /= 60;
    time.minute = static_cast<std::uint8_t>(t % 60);
    time.hour = static_cast<std::uint8_t>(t / 60);
    return time;
}

}  // namespace linetrail::pc
