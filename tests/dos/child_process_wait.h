/*
 * Polls on the calling thread, so a slow condition can overrun the time-out.
 */
#pragma once

#include <chrono>
#include <thread>

namespace linetrail::dos_test {

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds time_out) {
    const auto deadline = std::chrono::steady_clock::now() + time_out;
    for (;;) {
        if (condition()) return true;
        // Checked after the condition, so even a zero time-out tests it once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace linetrail::dos_test
