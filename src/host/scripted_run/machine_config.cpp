/*
 * Turns the options into a power-on configuration.
 */
#include "host/scripted_run/machine_config.h"

#include <chrono>

#include "host/config/clock_text.h"

namespace linetrail::host {

pc::VirtualPc::Config machine_config(const Options& options) {
    pc::VirtualPc::Config config;
    config.start_mode = options.start_mode;
    config.equipment = options.equipment;
    // Read at each call, so runs without a given clock can start at different times.
    config.start_time = options.clock ? *options.clock : local_time_of_day(std::chrono::system_clock::now());
    return config;
}

}  // namespace linetrail::host
