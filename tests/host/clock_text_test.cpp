/*
 * Checks parse_clock against text it must read and text it must refuse, and local_time_of_day
 * against known instants. Both results reach expect_time, which compares them field by field, so a
 * failure names the wrong field. The local time test changes the TZ variable of the whole process
 * and puts it back at its end.
 */
#include "host/config/clock_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace linetrail::host {
namespace {

struct Time {
    int hour, minute, second, hundredths;
};

void expect_time(const pc::TimeOfDay& time, const Time& expected) {
    EXPECT_EQ(time.hour, expected.hour);
    EXPECT_EQ(time.minute, expected.minute);
    EXPECT_EQ(time.second, expected.second);
    EXPECT_EQ(time.hundredths, expected.hundredths);
}

TEST(ClockText, ReadsHoursMinutesSecondsAndHundredths) {
    struct Case {
        const char* text;
        Time time;
    };
    const Case cases[] = {
        {"00:00:00", {0, 0, 0, 0}},        {"12:00:37", {12, 0, 37, 0}},  {"23:59:59", {23, 59, 59, 0}},
        {"23:59:59.99", {23, 59, 59, 99}}, {"07:05:09.01", {7, 5, 9, 1}}, {"12:34:56.70", {12, 34, 56, 70}},
        {"00:00:00.00", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto time = parse_clock(c.text);
        // Leaves the test here on a refusal, because the next line dereferences the optional.
        ASSERT_TRUE(time.has_value());
        expect_time(*time, c.time);
    }
}

TEST(ClockText, RefusesAnythingElse) {
    for (const char* text : {"", "24:00:00", "25:00:00", "12:60:00", "12:00:60", "12:00:00.100", "12:00:00.5",
                             "12:00:00.", "1:00:00", "12:0:00", "12:00", "12-00-00", "12:00:00 ", " 12:00:00",
                             "+1:00:00", "12:00:00,50", "ab:cd:ef", "12:00:00.a1", "120000"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_clock(text).has_value());
    }
}

TEST(ClockText, LocalTimeKeepsTheHundredths) {
    const char* saved = std::getenv("TZ");
    // Copied before setenv, which may invalidate the string getenv returned; after that, saved
    // serves only to tell whether TZ was set.
    const std::string saved_zone = saved ? saved : "";
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    struct Case {
        std::chrono::milliseconds since_epoch;
        Time time;
    };
    // Milliseconds are cut to hundredths, not rounded: 789 gives 78, and 999 gives 99 without
    // carrying into the next second. The last case is 11574 whole days plus 6400 s, which is
    // 1:46:40, and its 5 ms give 0.
    const Case cases[] = {
        {std::chrono::milliseconds(45'296'789), {12, 34, 56, 78}},  // 12:34:56.789
        {std::chrono::milliseconds(86'399'999), {23, 59, 59, 99}},
        {std::chrono::milliseconds(86'400'000), {0, 0, 0, 0}},  // the next midnight
        {std::chrono::milliseconds(1'000'000'000'005), {1, 46, 40, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since_epoch.count());
        expect_time(local_time_of_day(std::chrono::system_clock::time_point(c.since_epoch)), c.time);
    }
    if (saved) {
        ::setenv("TZ", saved_zone.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
}  // namespace linetrail::host
