// The web page's run: the address's parameters in place of the command line,
// the page in place of the window, otherwise the session's run.
#include <chrono>
#include <variant>

#include "host/config/clock_text.h"
#include "host/config/page_parameters.h"
#include "host/frontends/web/web_front_end.h"
#include "host/frontends/web/web_page.h"
#include "host/scripted_run/machine_config.h"
#include "host/scripted_run/scripted_run.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {
namespace {

// The seed the run takes: the clock's seconds, rounded as the program
// rounds them. The machine's clock runs with its steps, so the program reads
// exactly the start time at its first step.
int run_of(const pc::TimeOfDay& start) {
    return (start.second + (start.hundredths >= 50 ? 1 : 0)) % 60;
}

[[noreturn]] void run_page(const Options& options) {
    static const pc::VirtualPc::Config config = machine_config(options);
    static pc::VirtualPc pc(config);
    static ScriptedRun run(options.keys, options.stop_after.value_or(0));
    static WebFrontEnd front_end(steps_per_second(options, DisplayKind::window));
    // Only the key tests that type a key or end a frame call back here.
    run.at_status_check([](pc::VirtualPc& machine, std::uint32_t step) {
        if (step >= front_end.next_service()) front_end.service(machine, step);
        return front_end.next_service();
    });

    page::report_run(run_of(config.start_time));
    page::report_state("running", 0);
    const pc::VirtualPc::RunResult result = run.run(pc);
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
