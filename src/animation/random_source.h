// The program's one source of randomness: a 24-bit linear congruential
// generator, and the uniform whole number from 1 to n drawn from it.
#pragma once

#include <cstdint>

namespace linetrail {

class DisplayServices;

constexpr std::uint32_t RANDOM_MULTIPLIER = 214013;  // 0x343FD
constexpr std::uint32_t RANDOM_INCREMENT = 1744579;  // 0x1A9EC3
constexpr std::uint32_t RANDOM_MODULUS = 16777216;   // 2^24
constexpr std::uint32_t RANDOM_INITIAL_STATE = 5;

struct RandomSource {
    std::uint32_t random_state = RANDOM_INITIAL_STATE;  // always below 2^24
};

// The seed goes into the upper 16 bits of the state; the lower 8 bits stay.
void seed_random_source(RandomSource& source, std::int16_t seed);

// Seeds from the seconds of the time of day (rounded to whole seconds).
void seed_from_clock(RandomSource& source, DisplayServices& services);

// Advances the state one step and returns the fraction state / 2^24, exactly,
// as its 24 bits after the binary point (which are the new state).
std::uint32_t next_fraction(RandomSource& source);

// A whole number from 1 to n, for n from 1 to 32767: the floor of the
// fraction times n, rounded to single precision, plus one, the same to the
// bit on every machine. Draws exactly once.
std::int16_t random_integer(RandomSource& source, std::int16_t n);

}  // namespace linetrail
