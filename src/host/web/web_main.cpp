// The web page's run: the address's parameters in place of the command line,
// the page in place of the window, otherwise the session's run.
#include <chrono>
#include <variant>

#include "app/program.h"
#include "host/clock_text.h"
#include "host/key_script.h"
#include "host/machine_setup.h"
#include "host/web/page_parameters.h"
#include "host/web/web_front_end.h"
#include "host/web/web_page.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {
namespace {

void enter_program() {
    load_program();
    program_entry();
}

// The seed the run takes: the clock's seconds, rounded as the program
// rounds them.
int run_of(const pc::TimeOfDay& start) {
    return (start.second + (start.hundredths >= 50 ? 1 : 0)) % 60;
}

// The machine as the options set it up. Without a clock it starts at the
// host's whole second: the clock runs on for a moment before the program
// reads it, and from the whole second a moment short of half a second
// cannot round it into the next, so the run the address names is the run
// shown.
pc::VirtualPc::Config page_machine_config(const Options& options) {
    pc::VirtualPc::Config config = machine_config(options);
    if (!options.clock) config.start_time.hundredths = 0;
    return config;
}

[[noreturn]] void run_page(const Options& options) {
    static const pc::VirtualPc::Config config = page_machine_config(options);
    static pc::VirtualPc pc(config);
    static KeyScript keys(options.keys);
    static WebFrontEnd front_end(steps_per_second(options, DisplayKind::window));
    const std::uint32_t stop_after = options.stop_after.value_or(0);

    pc::VirtualPc::Hooks hooks;
    hooks.status_check = [](pc::VirtualPc& machine, std::uint32_t step) {
        type_scripted_keys(keys, machine, step);
        if (step >= front_end.next_service()) front_end.service(machine, step);
        // Only the key tests that type a key or end a frame call back here.
        std::uint32_t next = front_end.next_service();
        if (keys.next_step() != 0 && keys.next_step() < next) next = keys.next_step();
        machine.call_status_check_from(next);
    };
    if (stop_after != 0) {
        hooks.key_test_done = [stop_after](pc::VirtualPc& machine, std::uint32_t step) {
            if (step == stop_after) machine.power_off(0);
        };
    }
    pc.set_hooks(std::move(hooks));
    if (stop_after != 0) pc.call_key_test_done_from(stop_after);

    page::report_run(run_of(config.start_time));
    page::report_state("running", 0);
    const pc::VirtualPc::RunResult result = pc.run(&enter_program);
    page::report_state(result.exited ? "ended" : "held", pc.completed_key_tests());
    front_end.keep_showing(pc);
}

}  // namespace
}  // namespace linetrail::host

int main() {
    using namespace linetrail::host;
    const auto read = read_page_parameters(page::address_parameters());
    if (const auto* problem = std::get_if<std::string>(&read)) {
        page::show_message(*problem);
        page::report_state("refused", 0);
        return 2;
    }
    run_page(std::get<Options>(read));
}
