// The program's run as every host makes it: the program loaded fresh and
// entered on a virtual PC, the scripted keys typed just before the key tests
// they are due at, and the machine powered off once key test `stop_after` is
// done. A host adds its own work at either hook (pacing, a front end, frames
// to record) and says at which key test it needs to be called next, so the
// machine calls back only at the key tests that concern someone.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "host/keys/key_script.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class ScriptedRun {
  public:
    // No key test: a host's work that needs no further call returns this.
    static constexpr std::uint32_t kNever = std::numeric_limits<std::uint32_t>::max();
    // A host's work at key test `step`; returns the next key test it needs.
    using Work = std::function<std::uint32_t(pc::VirtualPc& machine, std::uint32_t step)>;

    // `stop_after` 0 runs until the program ends (or the host powers off).
    ScriptedRun(std::vector<ScriptedKey> keys, std::uint32_t stop_after);

    // At the status check of key test `first` and of the ones `work` asks
    // for, once the keys due there are typed.
    void at_status_check(Work work, std::uint32_t first = 1);
    // Once key test `first` (and then the ones `work` asks for) is done,
    // before the run stops after it.
    void at_key_test_done(Work work, std::uint32_t first = 1);

    // Runs the program on `machine` until it ends or is powered off.
    pc::VirtualPc::RunResult run(pc::VirtualPc& machine);

  private:
    std::uint32_t next_status_check(std::uint32_t wanted) const;
    std::uint32_t next_key_test_done(std::uint32_t step, std::uint32_t wanted) const;

    KeyScript keys_;
    std::uint32_t stop_after_;
    Work status_check_;
    std::uint32_t first_status_check_ = kNever;
    Work key_test_done_;
    std::uint32_t first_key_test_done_ = kNever;
};

}  // namespace linetrail::host
