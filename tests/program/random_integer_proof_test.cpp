// The draw's integer arithmetic against single-precision floating point on
// this machine. The two must agree for every state at each bound the
// program uses (and at bounds it never passes, negative ones among them),
// and for every bound from 1 to 32767 at every state whose exact product
// lies within one unit in the last place of a whole number (the rounding
// decides the result only within half a unit) and at a spread of others.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "animation/random_source.h"
#include "reference_draw.h"
#include "test_name.h"

namespace linetrail {
namespace {

using test_support::exact_draw;
using test_support::kStateCount;
using test_support::single_precision_draw;
using test_support::state_before;

// Calls visit(state) for every state whose exact product with n, a bound
// from 1 to 32767, lies within one unit in the last place of a whole number
// from 0 to n. The unit is taken at or above the whole number; just below a
// power of two it is half as large, so a little more than needed is visited.
template <typename Visit>
void for_each_state_near_a_whole_number(std::int16_t n, Visit&& visit) {
    const auto bound = static_cast<std::uint32_t>(n);
    const std::uint32_t quotient_step = kStateCount / bound;
    const std::uint32_t remainder_step = kStateCount % bound;
    // The whole number m, in units of 2^-24, is quotient x n + remainder.
    std::uint32_t quotient = 0;
    std::uint32_t remainder = 0;
    for (std::uint32_t m = 0; m <= bound; ++m) {
        // 24 significant bits, bit_width(m) of them before the binary point.
        const std::uint32_t unit = 1u << std::bit_width(m);
        // The product of the state quotient - j lies remainder + j x n
        // below m (in units of 2^-24), that of quotient + j lies
        // j x n - remainder above it.
        for (std::uint32_t j = 0; j <= quotient && remainder + j * bound <= unit; ++j) {
            if (quotient - j < kStateCount) visit(quotient - j);
        }
        for (std::uint32_t j = 1; quotient + j < kStateCount && j * bound - remainder <= unit; ++j) {
            visit(quotient + j);
        }
        quotient += quotient_step;
        remainder += remainder_step;
        if (remainder >= bound) {
            remainder -= bound;
            ++quotient;
        }
    }
}

// random_integer for the draw that leaves the generator at `state`.
std::int16_t draw_leaving(std::uint32_t state, std::int16_t n) {
    RandomSource source;
    source.random_state = state_before(state);
    return random_integer(source, n);
}

// Differences from single precision, the first few written out.
class Differences {
  public:
    // Checks the draw that leaves the generator at `state`; true when the
    // rounding decided its result (exact arithmetic would give another).
    bool check(std::uint32_t state, std::int16_t n) {
        const std::int16_t got = draw_leaving(state, n);
        const std::int16_t expected = single_precision_draw(state, n);
        if (got != expected && ++count_ <= 10) {
            text_ << "n " << n << ", state " << state << ": " << got << ", single precision " << expected
                  << "\n";
        }
        return expected != exact_draw(state, n);
    }
    std::uint64_t count() const { return count_; }
    std::string text() const { return text_.str(); }

  private:
    std::uint64_t count_ = 0;
    std::ostringstream text_;
};

class EveryStateTest : public ::testing::TestWithParam<std::int16_t> {};

TEST_P(EveryStateTest, GivesTheSinglePrecisionResult) {
    const std::int16_t n = GetParam();
    Differences differences;
    std::uint64_t decided_by_rounding = 0;
    for (std::uint32_t state = 0; state < kStateCount; ++state) {
        decided_by_rounding += differences.check(state, n) ? 1 : 0;
    }
    EXPECT_EQ(differences.count(), 0u) << differences.text();
    RecordProperty("decided_by_rounding", std::to_string(decided_by_rounding));
}

INSTANTIATE_TEST_SUITE_P(ProgramBounds, EveryStateTest, ::testing::Values(320, 200, 11, 250),
                         [](const auto& info) { return "n_" + test_support::number_name(info.param); });
// The largest and the least bound, 0 and negative ones: never passed by
// the program, but the draw is defined for every 16-bit n.
INSTANTIATE_TEST_SUITE_P(OtherBounds, EveryStateTest, ::testing::Values(32767, 1, 0, -11, -32768),
                         [](const auto& info) { return "n_" + test_support::number_name(info.param); });

// The sample over all bounds holds every state where the rounding decides:
// checked here, over every state, for bounds of many sizes where it decides
// for some (for 3, 17 or 4097 it never does), on both sides of powers of two.
class NearWholeSampleTest : public ::testing::TestWithParam<std::int16_t> {};

TEST_P(NearWholeSampleTest, HoldsEveryStateTheRoundingDecides) {
    const std::int16_t n = GetParam();
    std::vector<bool> sampled(kStateCount, false);
    for_each_state_near_a_whole_number(n, [&](std::uint32_t state) { sampled[state] = true; });
    std::uint64_t decided = 0;
    std::uint64_t missed = 0;
    for (std::uint32_t state = 0; state < kStateCount; ++state) {
        if (single_precision_draw(state, n) == exact_draw(state, n)) continue;
        ++decided;
        if (!sampled[state]) {
            ADD_FAILURE() << "state " << state << " is not in the sample";
            if (++missed == 10) break;
        }
    }
    EXPECT_GT(decided, 0u);
}

INSTANTIATE_TEST_SUITE_P(Bounds, NearWholeSampleTest,
                         ::testing::Values(6, 11, 24, 200, 250, 320, 1023, 1025, 16383, 16385, 32767),
                         [](const auto& info) { return "n_" + test_support::number_name(info.param); });

// The sanitizers look for undefined behaviour, not for wrong numbers, and
// would take most of a minute over every bound: there every 7th bound (even
// and odd ones, and every residue of small powers of two) is enough.
#ifdef LINETRAIL_SANITIZED_BUILD
constexpr int kBoundStep = 7;
#else
constexpr int kBoundStep = 1;
#endif

struct BoundRange {
    std::int16_t first;
    std::int16_t last;
};

class AllBoundsTest : public ::testing::TestWithParam<BoundRange> {};

TEST_P(AllBoundsTest, GiveTheSinglePrecisionResultWhereTheRoundingDecides) {
    Differences differences;
    std::uint64_t states = 0;
    std::uint64_t decided_by_rounding = 0;
    for (int bound = GetParam().first; bound <= GetParam().last; bound += kBoundStep) {
        const auto n = static_cast<std::int16_t>(bound);
        for_each_state_near_a_whole_number(n, [&](std::uint32_t state) {
            decided_by_rounding += differences.check(state, n) ? 1 : 0;
            ++states;
        });
        // And states anywhere: 256 spread over the range, shifted by bound,
        // and the largest.
        for (std::uint32_t k = 0; k < 256; ++k) {
            differences.check(((k << 16) + static_cast<std::uint32_t>(bound) * 40503u) % kStateCount, n);
        }
        differences.check(kStateCount - 1, n);
        states += 257;
    }
    EXPECT_EQ(differences.count(), 0u) << differences.text();
    EXPECT_GT(decided_by_rounding, 0u);
    RecordProperty("states", std::to_string(states));
    RecordProperty("decided_by_rounding", std::to_string(decided_by_rounding));
}

std::vector<BoundRange> bound_ranges() {
    std::vector<BoundRange> ranges;
    for (int first = 1; first <= 32767; first += 1024) {
        ranges.push_back(
            {static_cast<std::int16_t>(first), static_cast<std::int16_t>(std::min(first + 1023, 32767))});
    }
    return ranges;
}

INSTANTIATE_TEST_SUITE_P(EveryBound, AllBoundsTest, ::testing::ValuesIn(bound_ranges()),
                         [](const auto& info) {
                             return "n_" + std::to_string(info.param.first) + "_to_" +
                                    std::to_string(info.param.last);
                         });

}  // namespace
}  // namespace linetrail
