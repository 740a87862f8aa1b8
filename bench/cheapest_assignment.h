// The cheapest assignment of an n by n table of costs: each row given a
// column of its own so that the costs taken add up to the least. For the
// floors the benches measure against, where an exact answer matters and a
// frame's few hundred rows are small.
#pragma once

#include <vector>

namespace linetrail::bench {

// `costs` row after row, n of each; every cost at most 2^30. Returns the
// least total.
long long cheapest_assignment(const std::vector<int>& costs, int n);

}  // namespace linetrail::bench
