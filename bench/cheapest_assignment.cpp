/*
 * Finds the least total by growing a matching one row at a time. From each new row the search
 * spreads over columns by reduced cost, the cost less the two potentials, until it meets a column
 * that has no row yet. The links kept in way then lead back to column 0, moving rows along them.
 * The potentials and the matching carry over between rows, while least and used start afresh.
 */
#include "cheapest_assignment.h"

#include <cstddef>

namespace linetrail::bench {

long long cheapest_assignment(const std::vector<int>& costs, int n) {
    // The Hungarian method with potentials, rows added one at a time, each
    // along the cheapest augmenting path: O(n^3). Rows and columns are
    // numbered from 1 here; column 0 is the method's own spare.
    const auto size = static_cast<std::size_t>(n) + 1;
    const auto cost = [&](int row, int column) {
        return static_cast<long long>(costs[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(n) +
                                            static_cast<std::size_t>(column - 1)]);
    };
    constexpr long long kUnreached = 1LL << 60;
    std::vector<long long> row_potential(size), column_potential(size), least(size);
    std::vector<int> row_of_column(size), way(size);
    std::vector<char> used(size);
    for (int row = 1; row <= n; ++row) {
        row_of_column[0] = row;
        int column = 0;
        least.assign(size, kUnreached);
        used.assign(size, 0);
        do {
            used[static_cast<std::size_t>(column)] = 1;
            const int from = row_of_column[static_cast<std::size_t>(column)];
            long long delta = kUnreached;
            int best = 0;
            for (int to = 1; to <= n; ++to) {
                const auto t = static_cast<std::size_t>(to);
                if (used[t] != 0) continue;
                const long long reduced =
                    cost(from, to) - row_potential[static_cast<std::size_t>(from)] - column_potential[t];
                if (reduced < least[t]) {
                    least[t] = reduced;
                    way[t] = column;
                }
                if (least[t] < delta) {
                    delta = least[t];
                    best = to;
                }
            }
            // Moving both potentials by delta keeps the matched links at reduced cost zero, so the
            // path found stays a cheapest one.
            for (std::size_t to = 0; to < size; ++to) {
                if (used[to] != 0) {
                    row_potential[static_cast<std::size_t>(row_of_column[to])] += delta;
                    column_potential[to] -= delta;
                } else {
                    least[to] -= delta;
                }
            }
            column = best;
        } while (row_of_column[static_cast<std::size_t>(column)] != 0);
        // With rows 1 2 and 2 4, row 2 finds column 1 held by row 1 and goes on to column 2. The
        // walk back gives column 2 to row 1 and column 1 to row 2: 2 + 2 = 4, not 1 + 4 = 5.
        do {
            const int previous = way[static_cast<std::size_t>(column)];
            row_of_column[static_cast<std::size_t>(column)] =
                row_of_column[static_cast<std::size_t>(previous)];
            column = previous;
        } while (column != 0);
    }
    long long total = 0;
    for (int column = 1; column <= n; ++column)
        total += cost(row_of_column[static_cast<std::size_t>(column)], column);
    return total;
}

}  // namespace linetrail::bench
