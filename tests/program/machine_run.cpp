/*
 * Runs the program on a virtual PC built from a test's setup and hands back the machine, the
 * result and the trace text, so that tests can inspect the state left behind. The other helpers
 * read a recorded line or a screen pixel from that state.
 */
#include "machine_run.h"

#include "host/program_run/program_run.h"

namespace linetrail::test_support {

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
    std::vector<host::ScriptedKey> keys;
    for (const auto& [step, typed] : setup.keys) {
        // Keys sharing a step keep the order in which the test listed them.
        for (const TypedKey& k : typed) keys.push_back({step, {k.word, k.ctrl_break}});
    }
    host::ProgramRun program_run(*run.pc, std::move(keys), setup.stop_after);
    std::ostringstream trace;
    if (setup.trace) run.pc->set_trace(&trace);
    run.result = program_run.run_to_end();
    // The machine outlives this function but the stream does not, so the pointer must be cleared
    // before returning.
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
    // The leftmost pixel sits in the top two bits: x = 0 shifts by 6, x = 3 by 0.
    const int shift = (3 - (x & 3)) * 2;
    return (pc.cga().memory()[offset] >> shift) & 3;
}

}  // namespace linetrail::test_support
