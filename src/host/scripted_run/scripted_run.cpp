/*
 * Merges a key script, a stop point and a host's own work into the two hooks the virtual PC calls,
 * then runs the program under them. Each hook ends by naming the next key test it needs, the
 * earlier of the host's wish and the script's or the stop's. Host work must be registered before
 * run(), which builds the hooks from it.
 */
#include "host/scripted_run/scripted_run.h"

#include <algorithm>
#include <utility>

#include "app/program.h"

namespace linetrail::host {
namespace {

void enter_program() {
    load_program();
    program_entry();
}

void type_keys(std::span<const ScriptedKey> keys, pc::VirtualPc& machine) {
    for (const ScriptedKey& scripted : keys) {
        if (scripted.key.ctrl_break) {
            machine.ctrl_break();
        } else {
            machine.type_key(scripted.key.word);
        }
    }
}

}  // namespace

ScriptedRun::ScriptedRun(std::vector<ScriptedKey> keys, std::uint32_t stop_after)
    : keys_(std::move(keys)), stop_after_(stop_after) {}

void ScriptedRun::at_status_check(Work work, std::uint32_t first) {
    status_check_ = std::move(work);
    first_status_check_ = first;
}

void ScriptedRun::at_key_test_done(Work work, std::uint32_t first) {
    key_test_done_ = std::move(work);
    first_key_test_done_ = first;
}

std::uint32_t ScriptedRun::next_status_check(std::uint32_t wanted) const {
    const std::uint32_t next_key = keys_.next_step();
    // Zero means no key is waiting, so it must stay out of the minimum; a key at 40 against a
    // wanted 256 gives 40.
    return next_key != 0 ? std::min(wanted, next_key) : wanted;
}

std::uint32_t ScriptedRun::next_key_test_done(std::uint32_t step, std::uint32_t wanted) const {
    // With stop_after_ 100 and wanted 4096, step 0 gives 100 and step 100 gives 4096.
    return stop_after_ > step ? std::min(wanted, stop_after_) : wanted;
}

pc::VirtualPc::RunResult ScriptedRun::run(pc::VirtualPc& machine) {
    pc::VirtualPc::Hooks hooks;
    if (status_check_ || keys_.next_step() != 0) {
        hooks.status_check = [this](pc::VirtualPc& pc, std::uint32_t step) {
            type_keys(keys_.take_due(step), pc);
            const std::uint32_t wanted = status_check_ ? status_check_(pc, step) : kNever;
            pc.call_status_check_from(next_status_check(wanted));
        };
    }
    if (key_test_done_ || stop_after_ != 0) {
        hooks.key_test_done = [this](pc::VirtualPc& pc, std::uint32_t step) {
            const std::uint32_t wanted = key_test_done_ ? key_test_done_(pc, step) : kNever;
            // Equality is enough because next_key_test_done never asks for a call beyond a stop
            // still ahead.
            if (step == stop_after_) pc.power_off(0);
            pc.call_key_test_done_from(next_key_test_done(step, wanted));
        };
    }
    machine.set_hooks(std::move(hooks));
    machine.call_status_check_from(next_status_check(status_check_ ? first_status_check_ : kNever));
    machine.call_key_test_done_from(next_key_test_done(0, key_test_done_ ? first_key_test_done_ : kNever));
    return machine.run(&enter_program);
}

}  // namespace linetrail::host
