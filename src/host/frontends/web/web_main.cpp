// The web page's run: the address's parameters in place of the command line,
// the page in place of the window, otherwise the session's run. main sets the
// run up and returns; from then on the browser calls in once an animation
// frame.
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <chrono>
#include <optional>
#include <variant>

#include "host/config/page_parameters.h"
#include "host/frontends/web/web_front_end.h"
#include "host/frontends/web/web_page.h"
#include "host/picture/text_cursor.h"
#include "host/program_run/machine_config.h"
#include "host/program_run/program_run.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {
namespace {

// The seed the run takes: the clock's seconds, rounded as the program
// rounds them. The machine's clock runs with its steps, so the program reads
// exactly the start time at its first step.
int run_of(const pc::TimeOfDay& start) {
    return (start.second + (start.hundredths >= 50 ? 1 : 0)) % 60;
}

// The page's one run, for as long as the page is open.
struct PageRun {
    explicit PageRun(const Options& options)
        : config(machine_config(options)),
          machine(config),
          run(machine, options.keys, options.stop_after.value_or(0)),
          front_end(run, steps_per_second(options, DisplayKind::window), options.front_end.look) {}
    pc::VirtualPc::Config config;
    pc::VirtualPc machine;
    ProgramRun run;
    WebFrontEnd front_end;
};

std::optional<PageRun> the_run;

void show_held(void*) {
    the_run->front_end.show_held();
}

// Once the run has ended, the frames stop; the held screen is painted again
// only as often as its cursor blinks.
EM_BOOL animation_frame(double frame_ms, void*) {
    if (the_run->front_end.frame(frame_ms)) return EM_TRUE;
    const auto half_blink = std::chrono::duration<double, std::milli>(kCursorBlinkPeriod / 2);
    emscripten_set_interval(&show_held, half_blink.count(), nullptr);
    return EM_FALSE;
}

void start_page(const Options& options) {
    the_run.emplace(options);
    page::report_run(run_of(the_run->config.start_time));
    page::report_state("running", 0);
    emscripten_request_animation_frame_loop(&animation_frame, nullptr);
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
    start_page(std::get<Options>(read));
    return 0;
}
