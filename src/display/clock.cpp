/*
 * Reads the time of day from DOS and returns it as "HH:MM:SS", rounded to the nearest second.
 */
#include "display/bios_calls.h"
#include "display/display_services.h"

namespace linetrail {
namespace {

// Takes values below 100; 7 becomes "07", which keeps the seconds at characters 6 and 7, where
// seed_from_clock reads them.
void put_two_digits(char* at, std::uint8_t value) {
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

ClockText DisplayServices::clock_text() {
    platform::Registers r;
    r.ax = bios::make_word(bios::kGetTime, 0);
    platform::int21(r);
    std::uint8_t hour = bios::high_byte(r.cx);
    std::uint8_t minute = bios::low_byte(r.cx);
    std::uint8_t second = bios::high_byte(r.dx);
    const std::uint8_t hundredths = bios::low_byte(r.dx);
    // Rounded to the nearest second: 59.50 becomes the next minute's 00.
    if (hundredths >= 50 && ++second == 60) {
        // The carry runs up through the hour: 23:59:59.50 becomes 00:00:00.
        second = 0;
        if (++minute == 60) {
            minute = 0;
            if (++hour == 24) hour = 0;
        }
    }
    ClockText text{};
    put_two_digits(&text.chars[0], hour);
    text.chars[2] = ':';
    put_two_digits(&text.chars[3], minute);
    text.chars[5] = ':';
    put_two_digits(&text.chars[6], second);
    text.chars[8] = '\0';
    return text;
}

}  // namespace linetrail
