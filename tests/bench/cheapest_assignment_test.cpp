// The cheapest assignment against two independent facts: worked tables whose
// answer is known, and every permutation tried on small random tables.
#include "cheapest_assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "test_name.h"

namespace linetrail::bench {
namespace {

struct WorkedCase {
    const char* what;
    int n;
    std::vector<int> costs;
    long long least;
};

class WorkedTables : public testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedTables, GiveTheirKnownLeast) {
    const WorkedCase& c = GetParam();
    EXPECT_EQ(cheapest_assignment(c.costs, c.n), c.least);
}

constexpr int kNo = 1 << 20;  // a hop there is no way to make, as the bench prices one

INSTANTIATE_TEST_SUITE_P(
    Tables, WorkedTables,
    testing::Values(WorkedCase{"one row", 1, {7}, 7},
                    // 1 + 2 + 3 on the diagonal beats every other choice.
                    WorkedCase{"the diagonal", 3, {1, 9, 9, 9, 2, 9, 9, 9, 3}, 6},
                    // Each row's cheapest is column 0, so all but one must give way:
                    // 2 (row 0 -> 1) + 1 (row 1 -> 0) + 4 (row 2 -> 2) = 7.
                    WorkedCase{"three rows wanting one column", 3, {1, 2, 9, 1, 9, 9, 1, 9, 4}, 7},
                    // The greedy choice (1 at row 0, column 0) forces 100; 2 + 2 is less.
                    WorkedCase{"greedy loses", 2, {1, 2, 2, 100}, 4},
                    // No row may take its own column: the two rows swap.
                    WorkedCase{"no hop to itself", 2, {kNo, 3, 5, kNo}, 8}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

// Every permutation of the columns, the least total of them.
long long least_by_every_permutation(const std::vector<int>& costs, int n) {
    std::vector<int> column(static_cast<std::size_t>(n));
    std::iota(column.begin(), column.end(), 0);
    long long least = -1;
    do {
        long long total = 0;
        for (int row = 0; row < n; ++row)
            total += costs[static_cast<std::size_t>(row * n + column[static_cast<std::size_t>(row)])];
        if (least < 0 || total < least) least = total;
    } while (std::next_permutation(column.begin(), column.end()));
    return least;
}

struct RandomCase {
    int n;
    int most_cost;
    bool no_hop_to_itself;
};

class RandomTables : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomTables, MatchEveryPermutationTried) {
    const RandomCase& c = GetParam();
    std::mt19937 random(static_cast<unsigned>(c.n * 1000 + c.most_cost));
    std::uniform_int_distribution<int> cost(1, c.most_cost);
    for (int table = 0; table < 200; ++table) {
        std::vector<int> costs(static_cast<std::size_t>(c.n * c.n));
        for (int& each : costs) each = cost(random);
        if (c.no_hop_to_itself) {
            for (int i = 0; i < c.n; ++i) costs[static_cast<std::size_t>(i * c.n + i)] = kNo;
        }
        ASSERT_EQ(cheapest_assignment(costs, c.n), least_by_every_permutation(costs, c.n))
            << "table " << table;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomTables,
                         testing::Values(RandomCase{2, 9, false}, RandomCase{4, 3, false},
                                         RandomCase{5, 9, true}, RandomCase{7, 2, true},
                                         RandomCase{7, 12, true}, RandomCase{8, 6, false}),
                         [](const auto& info) {
                             const RandomCase& c = info.param;
                             return std::to_string(c.n) + "_rows_costs_up_to_" + std::to_string(c.most_cost) +
                                    (c.no_hop_to_itself ? "_no_hop_to_itself" : "");
                         });

}  // namespace
}  // namespace linetrail::bench
