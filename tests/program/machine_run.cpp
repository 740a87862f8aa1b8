#include "machine_run.h"

namespace linetrail::test_support {
namespace {

void enter_program() {
    load_program();
    program_entry();
}

}  // namespace

std::vector<std::string> MachineRun::trace_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

MachineRun run_machine(const MachineSetup& setup) {
    pc::VirtualPc::Config config;
    config.start_mode = setup.start_mode;
    config.equipment = setup.equipment;
    config.start_time = setup.clock;
    config.elapsed = [] { return std::chrono::nanoseconds(0); };  // the clock stands still
    MachineRun run;
    run.pc = std::make_unique<pc::VirtualPc>(config);
    pc::VirtualPc::Hooks hooks;
    hooks.status_check = [&setup](pc::VirtualPc& pc, std::uint32_t step) {
        const auto typed = setup.keys.find(step);
        if (typed == setup.keys.end()) return;
        for (const TypedKey& k : typed->second) {
            if (k.ctrl_break) {
                pc.ctrl_break();
            } else {
                pc.type_key(k.word);
            }
        }
    };
    const std::uint32_t stop_after = setup.stop_after;
    hooks.key_test_done = [stop_after](pc::VirtualPc& pc, std::uint32_t step) {
        if (step == stop_after) pc.power_off(0);
    };
    run.pc->set_hooks(hooks);
    std::ostringstream trace;
    if (setup.trace) run.pc->set_trace(&trace);
    run.result = run.pc->run(&enter_program);
    run.pc->set_trace(nullptr);
    run.trace = trace.str();
    return run;
}

Line recorded_line(const AnimationState& state, int slot) {
    const TrailRing& r = state.ring;
    return Line{r.hist_x1[slot], r.hist_y1[slot], r.hist_x2[slot], r.hist_y2[slot]};
}

int pixel_index(const pc::VirtualPc& pc, int x, int y) {
    const std::size_t offset = static_cast<std::size_t>((y >> 1) * 80 + (x >> 2) + (y & 1) * 0x2000);
    const int shift = (3 - (x & 3)) * 2;
    return (pc.cga().memory()[offset] >> shift) & 3;
}

}  // namespace linetrail::test_support
