/*
 * Repeats a check against a deadline on the steady clock, which changes to the system time do not
 * move.
 */
#include "wait_until.h"

#include <thread>

namespace linetrail::test_support {

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds time_out,
                std::chrono::milliseconds poll) {
    const auto deadline = std::chrono::steady_clock::now() + time_out;
    for (;;) {
        // Tested before the clock, so it runs at least once even with a zero time-out, and once
        // more after the final sleep.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll);
    }
}

}  // namespace linetrail::test_support
