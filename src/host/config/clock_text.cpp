/*
 * Gets a time of day from strict text or from the host's local clock, both in the same four-field
 * record. For text, length and separators are checked first, then each digit pair against its
 * range, so one bad part rejects the whole.
 */
#include "host/config/clock_text.h"

#include <ctime>

namespace linetrail::host {
namespace {

// Two decimal digits at `at`, if they are there and no larger than `maximum`.
std::optional<std::uint8_t> two_digits(std::string_view text, std::size_t at, int maximum) {
    if (at + 2 > text.size()) return std::nullopt;
    const char tens = text[at];
    const char ones = text[at + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    const int value = (tens - '0') * 10 + (ones - '0');
    if (value > maximum) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<pc::TimeOfDay> parse_clock(std::string_view text) {
    // This must come before the indexing below, which checks no bounds: text[8] is read only when
    // there are 11 characters.
    if (text.size() != 8 && text.size() != 11) return std::nullopt;
    if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.')) return std::nullopt;
    const auto hour = two_digits(text, 0, 23);
    const auto minute = two_digits(text, 3, 59);
    const auto second = two_digits(text, 6, 59);
    // Without a fraction this is a present 0, not an empty value, so the test below still passes.
    const auto hundredths = text.size() == 11 ? two_digits(text, 9, 99) : std::optional<std::uint8_t>(0);
    if (!hour || !minute || !second || !hundredths) return std::nullopt;
    pc::TimeOfDay time{};
    time.hour = *hour;
    time.minute = *minute;
    time.second = *second;
    time.hundredths = *hundredths;
    return time;
}

pc::TimeOfDay local_time_of_day(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // to_time_t may round; take the fraction from the whole seconds it chose.
    auto fraction = now - std::chrono::system_clock::from_time_t(seconds);
    // Had the seconds been rounded up, the fraction would be negative; it then counts as 0.
    if (fraction < std::chrono::system_clock::duration::zero()) fraction = {};
    // Cut off, not rounded: 987 ms gives 98.
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(fraction).count() / 10;
    pc::TimeOfDay time{};
    time.hour = static_cast<std::uint8_t>(local.tm_hour);
    time.minute = static_cast<std::uint8_t>(local.tm_min);
    // A leap second shows as 60; the machine's clock has none.
    time.second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    time.hundredths = static_cast<std::uint8_t>(hundredths > 99 ? 99 : hundredths);
    return time;
}

}  // namespace linetrail::host
