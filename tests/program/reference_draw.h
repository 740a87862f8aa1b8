// The random draw worked out a second way: the generator with its constants
// written out here, and the product in single-precision floating point as
// the draw is defined, stored through a volatile so that an x87 could not
// keep extra bits (the host's SSE rounds every product anyway). A wrong
// constant or a slip in the program's integer arithmetic shows as a
// difference from these.
#pragma once

#include <cstdint>

namespace linetrail::test_support {

constexpr std::uint32_t kMultiplier = 214013;
constexpr std::uint32_t kIncrement = 1744579;
constexpr std::uint32_t kStateCount = 16777216;  // 2^24

constexpr std::uint32_t next_state(std::uint32_t state) {
    return static_cast<std::uint32_t>((std::uint64_t{kMultiplier} * state + kIncrement) % kStateCount);
}

// The inverse of the multiplier modulo 2^24, by Newton's iteration, which
// doubles the number of good low bits every round. The multiplier is odd,
// so the inverse exists.
constexpr std::uint32_t inverse_multiplier() {
    std::uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i) inverse *= 2 - kMultiplier * inverse;
    return inverse % kStateCount;
}
static_assert(std::uint64_t{kMultiplier} * inverse_multiplier() % kStateCount == 1);

// The state that one draw turns into `target`: the generator run backwards.
constexpr std::uint32_t state_before(std::uint32_t target) {
    return static_cast<std::uint32_t>(
        (std::uint64_t{target + kStateCount - kIncrement} * inverse_multiplier()) % kStateCount);
}
static_assert(next_state(state_before(0)) == 0 &&
              next_state(state_before(kStateCount - 1)) == kStateCount - 1);

// The draw that leaves the generator at `state`: f = state / 2^24, the
// product f x n rounded to single precision, its floor, plus one.
inline std::int16_t single_precision_draw(std::uint32_t state, std::int16_t n) {
    volatile float fraction = static_cast<float>(state) / 16777216.0f;
    volatile float product = fraction * static_cast<float>(n);
    const float p = product;
    int whole = static_cast<int>(p);  // towards zero
    if (static_cast<float>(whole) > p) --whole;
    return static_cast<std::int16_t>(whole + 1);
}

// The same draw in exact arithmetic, as it would be without the rounding.
constexpr std::int16_t exact_draw(std::uint32_t state, std::int16_t n) {
    const std::int64_t product = std::int64_t{state} * n;
    // An arithmetic shift is the floor, for negative products too.
    return static_cast<std::int16_t>((product >> 24) + 1);
}

}  // namespace linetrail::test_support
