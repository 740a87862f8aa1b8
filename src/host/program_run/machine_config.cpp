#include "host/program_run/machine_config.h"

#include <chrono>

#include "host/config/clock_text.h"

namespace linetrail::host {

pc::VirtualPc::Config machine_config(const Options& options) {
    pc::VirtualPc::Config config;
    config.start_mode = options.start_mode;
    config.equipment = options.equipment;
    // The host's time is read once, here; from power-on the machine keeps
    // its own, at the run's speed (the machine's 300 when it has none).
    config.start_time = options.clock ? *options.clock : local_time_of_day(std::chrono::system_clock::now());
    config.steps_per_second = options.speed.value_or(0);
    return config;
}

}  // namespace linetrail::host
