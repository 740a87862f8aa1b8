// Waiting on a condition the way every test that drives another process
// must: polled, with a generous time-out, never a fixed sleep.
#pragma once

#include <chrono>
#include <functional>

namespace linetrail::test_support {

// Polls `condition` every `poll` until it holds or `time_out` has passed;
// true when it held.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds time_out,
                std::chrono::milliseconds poll = std::chrono::milliseconds(20));

}  // namespace linetrail::test_support
