// The program's run as every host makes it, a piece at a time: the program
// loaded fresh and started on a virtual PC, its steps run in batches as the
// host asks for them, the scripted keys typed just before the key tests they
// are due at, and the run stopped once key test `stop_after` is done. The
// host gets control back between batches (to pace, show a frame, record
// one, read input), so nobody sits inside the program's loop, and between
// two batches the run's whole state is data (see saved_run).
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "host/keys/key_script.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class ProgramRun {
  public:
    // The last key test there is: a run to it runs until the program ends.
    static constexpr std::uint32_t kNever = std::numeric_limits<std::uint32_t>::max();

    // Where a run stands between two batches.
    struct Position {
        bool started = false;        // the program's start has run
        bool shut_down_due = false;  // the last step read the escape key
    };

    // `stop_after` 0 runs until the program ends (or the host stops it).
    ProgramRun(pc::VirtualPc& machine, std::vector<ScriptedKey> keys, std::uint32_t stop_after);

    // Runs the program until key test `step` is done: its start first, when
    // it has not run. Ends early when the program ends or the run reaches
    // its stop. A step whose key test reads the escape key is the last of
    // its batch: a host that asked to go just that far sees the step's
    // screen; the shutdown follows at the next call. False once the run has
    // ended.
    bool run_to(std::uint32_t step);
    // Runs until the program ends or the run stops; the result.
    pc::VirtualPc::RunResult run_to_end();
    // Ends the run as a host ends it (a signal, a closed window).
    void stop(int exit_code);

    bool ended() const { return result_.ended; }
    // How the run ended; meaningful once ended().
    const pc::VirtualPc::RunResult& result() const { return result_; }
    std::uint32_t steps_done() const { return machine_.completed_key_tests(); }
    std::uint32_t stop_after() const { return stop_after_; }
    // The last step before the stop is done: the next call ends the run.
    bool at_stop() const { return stop_after_ != 0 && steps_done() >= stop_after_; }
    pc::VirtualPc& machine() { return machine_; }
    const pc::VirtualPc& machine() const { return machine_; }

    Position position() const { return position_; }
    // Takes up a run saved at `position`, whose machine and program have
    // been put back: the keys of the steps already done are not typed again.
    void resume_at(Position position);

  private:
    void end(const pc::VirtualPc::RunResult& result);
    void run_steps(std::uint32_t last);

    pc::VirtualPc& machine_;
    KeyScript keys_;
    std::uint32_t stop_after_;
    Position position_;
    pc::VirtualPc::RunResult result_;
};

}  // namespace linetrail::host
