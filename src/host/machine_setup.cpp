#include "host/machine_setup.h"

#include <chrono>

#include "host/clock_text.h"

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

void type_scripted_keys(KeyScript& keys, pc::VirtualPc& machine, std::uint32_t step) {
    for (const ScriptedKey& scripted : keys.take_due(step)) {
        if (scripted.key.ctrl_break) {
            machine.ctrl_break();
        } else {
            machine.type_key(scripted.key.word);
        }
    }
}

}  // namespace linetrail::host
