#include "host/run/system_pacer_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/signals/stop_signals.h"

namespace linetrail::host {
namespace {

class SystemPacerClock final : public PacerClock {
  public:
    time_point now() override { return std::chrono::steady_clock::now(); }
    // In short slices, so a stop signal is acted on at once even at one step
    // a second: the sleep ends early and the run goes on to its check.
    void sleep_until(time_point when) override {
        constexpr std::chrono::milliseconds kSlice{20};
        while (StopSignals::pending() == 0) {
            const time_point now = std::chrono::steady_clock::now();
            if (now >= when) return;
            std::this_thread::sleep_until(std::min<time_point>(when, now + kSlice));
        }
    }
};

}  // namespace

PacerClock& system_pacer_clock() {
    static SystemPacerClock clock;
    return clock;
}

}  // namespace linetrail::host
