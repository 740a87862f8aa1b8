// Random integers from a 24-bit linear congruential generator. Every run is
// fixed by the seconds the source is seeded with, so the draw must give the
// same numbers on every machine. It is defined as single-precision
// arithmetic (the product f x n rounded to a 24-bit significand, then
// floored), and worked out here in integers that give exactly that result:
// no machine needs a maths coprocessor, and no compiler's choice of
// floating-point precision can change a run.
#include "animation/random_source.h"

#include <bit>

#include "display/display_services.h"

namespace linetrail {

void seed_random_source(RandomSource& source, std::int16_t seed) {
    const std::uint32_t upper = static_cast<std::uint16_t>(seed);  // seed mod 65536
    source.random_state = (upper << 8) | (source.random_state & 0xFFu);
}

void seed_from_clock(RandomSource& source, DisplayServices& services) {
    const ClockText text = services.clock_text();
    // "HH:MM:SS": the two right-hand characters are the seconds.
    const std::int16_t seconds =
        static_cast<std::int16_t>((text.chars[6] - '0') * 10 + (text.chars[7] - '0'));
    seed_random_source(source, seconds);
}

std::uint32_t next_fraction(RandomSource& source) {
    // Unsigned arithmetic wraps modulo 2^32, of which 2^24 is a divisor, so
    // the low 24 bits are the exact result modulo 2^24.
    source.random_state = (RANDOM_MULTIPLIER * source.random_state + RANDOM_INCREMENT) & (RANDOM_MODULUS - 1);
    return source.random_state;
}

std::int16_t random_integer(RandomSource& source, std::int16_t n) {
    // f = fraction / 2^24, so f x |n| = product / 2^24 exactly, with the
    // product below 2^39. Only multiplication, shifts and masks touch the
    // 64-bit value: every target does those without a library.
    const std::uint32_t fraction = next_fraction(source);
    const std::uint32_t magnitude = static_cast<std::uint32_t>(n < 0 ? -n : n);
    const std::uint64_t product = std::uint64_t{fraction} * magnitude;
    const std::uint32_t whole = static_cast<std::uint32_t>(product >> 24);  // below 2^15
    const std::uint32_t part = static_cast<std::uint32_t>(product) & (RANDOM_MODULUS - 1);

    // Single precision keeps 24 significant bits. The whole part has
    // bit_width(whole) of them, so the last kept bit is worth
    // 2^bit_width(whole) in units of 2^-24 and half of it is
    // bit_floor(whole); below 1 (whole = 0) the product is exact. Rounding
    // to nearest can move f x |n| across a whole number only onto it: up to
    // whole + 1 from at most half a unit below, down to whole from at most
    // half a unit above. At exactly half a unit the tie goes to the even
    // significand, which is the whole number's: a unit is at most 2^-9, so
    // a whole number is an even number of units.
    const std::uint32_t half_unit = std::bit_floor(whole);
    if (n >= 0) {
        const bool rounds_up = RANDOM_MODULUS - part <= half_unit;
        return static_cast<std::int16_t>(whole + (rounds_up ? 1 : 0) + 1);
    }
    // A negative bound: the floor of -p is minus the ceiling of p.
    const bool above_whole = part > half_unit;
    return static_cast<std::int16_t>(1 - static_cast<std::int32_t>(whole + (above_whole ? 1 : 0)));
}

}  // namespace linetrail
