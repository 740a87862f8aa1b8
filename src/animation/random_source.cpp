// Random integers from a 24-bit linear congruential generator. Every run is
// fixed by the seconds the source is seeded with, so the arithmetic below
// must give the same numbers on every machine: 32-bit unsigned wrap-around
// for the state, and single precision for the product, with no wider
// intermediate (built with -ffp-contract=off, and on the x87 with stores
// that round to float).
#include "animation/random_source.h"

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

float next_fraction(RandomSource& source) {
    // Unsigned arithmetic wraps modulo 2^32, of which 2^24 is a divisor, so
    // the low 24 bits are the exact result modulo 2^24.
    source.random_state = (RANDOM_MULTIPLIER * source.random_state + RANDOM_INCREMENT) & (RANDOM_MODULUS - 1);
    // Every 24-bit state is exact in single precision, and so is the quotient.
    return static_cast<float>(static_cast<std::int32_t>(source.random_state)) / 16777216.0f;
}

std::int16_t random_integer(RandomSource& source, std::int16_t n) {
    const float fraction = next_fraction(source);
    // The product is rounded to single precision here, and that rounding
    // decides the result where the exact product lies just below a whole
    // number. The volatile store keeps an x87 from carrying extra bits.
    volatile float product = fraction * static_cast<float>(n);
    const float p = product;
    // The largest whole number not above p. The program's bounds are all
    // positive, where truncation already is the floor; a negative bound
    // would need the step down.
    std::int16_t whole = static_cast<std::int16_t>(p);
    if (static_cast<float>(whole) > p) whole = static_cast<std::int16_t>(whole - 1);
    return static_cast<std::int16_t>(whole + 1);
}

}  // namespace linetrail
