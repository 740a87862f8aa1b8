/*
 * Checks the bounded draw random_integer and the seeding behind it against a second calculation.
 * The expected states come from reference_draw.h: next_state steps forward alongside the tested
 * source, while state_before runs the generator backwards, so that a test can choose the state on
 * which a draw lands. The tests go from the worked draws of the animation's start, through single
 * states picked for their rounding, to a sweep of the whole period of 2^24 states. Each test
 * builds its own RandomSource, so none depends on what another left behind.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "animation/random_source.h"
#include "machine_run.h"
#include "reference_draw.h"
#include "test_name.h"

namespace linetrail {
namespace {

using test_support::kStateCount;
using test_support::next_state;
using test_support::state_before;

// The nine draws the animation's start makes, in its order.
constexpr std::array<std::int16_t, 9> kStartBounds{320, 200, 11, 11, 320, 200, 11, 11, 250};

// One worked start: the clock seconds used as the seed, then for each bound in kStartBounds the
// state after the draw and the result. A state of 0 means that no worked value is given for that
// draw.
struct StartDraws {
    int seconds;
    std::array<std::uint32_t, 9> states;
    std::array<std::int16_t, 9> results;
};

class StartDrawsTest : public ::testing::TestWithParam<StartDraws> {};

TEST_P(StartDrawsTest, NineDrawsOfTheAnimationStart) {
    const StartDraws& c = GetParam();
    RandomSource source;
    seed_random_source(source, static_cast<std::int16_t>(c.seconds));
    // A fresh source has 5 in its low byte and the seed goes above it: second 59 gives 59 * 256 +
    // 5 = 15109.
    std::uint32_t state = static_cast<std::uint32_t>(c.seconds * 256 + 5);
    EXPECT_EQ(source.random_state, state);
    for (std::size_t i = 0; i < kStartBounds.size(); ++i) {
        // For second 0 the first draw reaches state 2814644, and 2814644 * 320 / 2^24 is about
        // 53.68, so floor plus one gives 54.
        const std::int16_t r = random_integer(source, kStartBounds[i]);
        state = next_state(state);
        EXPECT_EQ(source.random_state, state) << "draw " << i + 1;
        if (c.states[i] != 0) {
            EXPECT_EQ(source.random_state, c.states[i]) << "draw " << i + 1;
        }
        EXPECT_EQ(r, c.results[i]) << "draw " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedSeconds, StartDrawsTest,
    ::testing::Values(StartDraws{0,
                                 {2814644, 2987687, 9123534, 7451225, 3156920, 5176219, 13883378, 13721325,
                                  10778108},
                                 {54, 36, 6, 5, 61, 62, 10, 9, 161}},
                      StartDraws{59, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {268, 31, 8, 11, 26, 75, 5, 7, 118}}),
    [](const auto& info) { return "second_" + std::to_string(info.param.seconds); });

struct RoundingCase {
    std::uint32_t state_after;
    std::int16_t n;
    std::int16_t expected;
};

class RoundingTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundingTest, SinglePrecisionProductDecides) {
    const RoundingCase& c = GetParam();
    RandomSource source;
    // The draw advances the source before it uses the state, so the source must start one step
    // before state_after.
    source.random_state = state_before(c.state_after);
    EXPECT_EQ(random_integer(source, c.n), c.expected);
    EXPECT_EQ(source.random_state, c.state_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundingTest,
                         ::testing::Values(
                             // 4.99999982 rounds to 5: the result is 6, not 5.
                             RoundingCase{7626007, 11, 6},
                             // Exactly half a unit below 69: ties to even give 69.
                             RoundingCase{3617587, 320, 70},
                             // The extremes: never 0, never n + 1.
                             RoundingCase{0, 320, 1}, RoundingCase{0, 200, 1}, RoundingCase{0, 11, 1},
                             RoundingCase{0, 250, 1}, RoundingCase{16777215, 320, 320},
                             RoundingCase{16777215, 200, 200}, RoundingCase{16777215, 11, 11},
                             RoundingCase{16777215, 250, 250}, RoundingCase{16777215, 32767, 32767},
                             RoundingCase{16777215, 1, 1}, RoundingCase{12345, 1, 1},
                             // Bounds the program never passes still follow the floor rule:
                             // -5 x (1 - 2^-24) rounds to -4.9999995, whose floor is -5.
                             RoundingCase{16777215, -5, -4}, RoundingCase{16777215, -1, 0},
                             RoundingCase{0, -1, 1}, RoundingCase{16777215, 0, 1}),
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in a name, so a
                             // negative n cannot go in with its minus sign.
                             return "state_" + test_support::hex(info.param.state_after, 6) + "_n_" +
                                    test_support::number_name(info.param.n);
                         });

// With n = 1 the product stays below 1, so its floor is 0 and the result 1. The draw must still
// use up one state, or every later draw would shift.
TEST(RandomIntegerTest, OneAlwaysGivesOneAndStillAdvances) {
    RandomSource source;
    for (int i = 0; i < 5; ++i) {
        const std::uint32_t before = source.random_state;
        EXPECT_EQ(random_integer(source, 1), 1);
        EXPECT_EQ(source.random_state, next_state(before));
    }
}

// The seed replaces bits 8 to 23 and leaves bits 0 to 7, so EF outlasts both seedings.
TEST(RandomIntegerTest, SeedKeepsTheLowByte) {
    RandomSource source;
    source.random_state = 0xABCDEF;
    seed_random_source(source, 0x1234);
    EXPECT_EQ(source.random_state, 0x1234EFu);
    seed_random_source(source, -1);  // taken modulo 65536
    EXPECT_EQ(source.random_state, 0xFFFFEFu);
}

// Over one full period, each result comes from floor or ceil of 2^24 / n
// states, and the single-precision rounding lowers the first state of a
// known number of results by exactly one compared with exact arithmetic.
struct PeriodCase {
    std::int16_t n;
    int lowered_first_states;
};

class FullPeriodTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(FullPeriodTest, DistributionAndRounding) {
    const std::int16_t n = GetParam().n;
    std::vector<std::uint32_t> count(static_cast<std::size_t>(n) + 2, 0);
    // -1 marks a result not seen yet; 0 cannot, being the real first state of result 1.
    std::vector<std::int64_t> first(static_cast<std::size_t>(n) + 2, -1);
    // Every state once, in increasing order, so the first state seen for a
    // result is the lowest that yields it.
    for (std::uint32_t state = 0; state < kStateCount; ++state) {
        RandomSource source;
        source.random_state = state_before(state);
        const std::int16_t r = random_integer(source, n);
        // Both checks end the test before an r out of range could index the vectors.
        ASSERT_GE(r, 1);
        ASSERT_LE(r, n);
        ++count[static_cast<std::size_t>(r)];
        if (first[static_cast<std::size_t>(r)] < 0) first[static_cast<std::size_t>(r)] = state;
    }
    const std::uint32_t low = kStateCount / static_cast<std::uint32_t>(n);
    int lowered = 0;
    for (std::int16_t r = 1; r <= n; ++r) {
        // For n = 11, low is 1525201 with 5 states left over, so five results must come from one
        // state more.
        EXPECT_TRUE(count[r] == low || count[r] == low + 1)
            << "result " << r << " from " << count[r] << " states";
        // Exact arithmetic: result r first comes from ceil((r - 1) * 2^24 / n).
        const std::int64_t exact_first = ((static_cast<std::int64_t>(r) - 1) * kStateCount + n - 1) / n;
        // For n = 11 and r = 6, exact_first is 7626008, but the product for state 7626007 already
        // rounds up to 5 and gives 6, so moved is 1.
        const std::int64_t moved = exact_first - first[r];
        EXPECT_TRUE(moved == 0 || moved == 1) << "result " << r;
        if (moved == 1) ++lowered;
    }
    EXPECT_EQ(lowered, GetParam().lowered_first_states);
}

INSTANTIATE_TEST_SUITE_P(ProgramBounds, FullPeriodTest,
                         ::testing::Values(PeriodCase{320, 114}, PeriodCase{200, 74}, PeriodCase{11, 4},
                                           PeriodCase{250, 86}),
                         [](const auto& info) { return "n_" + std::to_string(info.param.n); });

}  // namespace
}  // namespace linetrail
