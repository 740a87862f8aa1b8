#include "host/program_run/program_run.h"

#include <algorithm>
#include <utility>

#include "app/program.h"

namespace linetrail::host {
namespace {

void start_program(void*) {
    load_program();
    program_start();
}

void shut_program_down(void*) {
    program_shut_down();
}

// Steps in one go inside the machine: the loop a headless run spends its
// time in is the program's own.
struct StepBatch {
    std::uint32_t steps = 0;
    bool escape_read = false;
};

void run_batch(void* context) {
    StepBatch& batch = *static_cast<StepBatch*>(context);
    // The program counts in 16 bits: the batch goes to it in pieces.
    constexpr std::uint32_t kLargestPiece = 0x7FFF;
    for (std::uint32_t left = batch.steps; left > 0;) {
        const std::uint32_t piece = std::min(left, kLargestPiece);
        if (program_steps(static_cast<std::int16_t>(piece))) {
            batch.escape_read = true;
            return;
        }
        left -= piece;
    }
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

ProgramRun::ProgramRun(pc::VirtualPc& machine, std::vector<ScriptedKey> keys, std::uint32_t stop_after)
    : machine_(machine), keys_(std::move(keys)), stop_after_(stop_after) {}

void ProgramRun::end(const pc::VirtualPc::RunResult& result) {
    result_ = result;
    result_.ended = true;
}

void ProgramRun::stop(int exit_code) {
    if (ended()) return;
    end(pc::VirtualPc::RunResult{true, false, exit_code});
}

void ProgramRun::resume_at(Position position) {
    position_ = position;
    result_ = {};
    keys_.take_due(steps_done());
}

bool ProgramRun::run_to(std::uint32_t step) {
    if (ended()) return false;
    if (stop_after_ != 0) {
        // The run stops once the host has had its look at the last step; a
        // shutdown due after it never comes.
        if (steps_done() >= stop_after_) {
            end(pc::VirtualPc::RunResult{true, false, 0});
            return false;
        }
        step = std::min(step, stop_after_);
    }
    if (!position_.started) {
        position_.started = true;
        const auto result = machine_.run(&start_program, nullptr);
        if (result.ended) {
            end(result);
            return false;
        }
    }
    run_steps(step);
    return !ended();
}

void ProgramRun::run_steps(std::uint32_t last) {
    for (;;) {
        if (position_.shut_down_due) {
            position_.shut_down_due = false;
            end(machine_.run(&shut_program_down, nullptr));
            return;
        }
        if (steps_done() >= last) return;
        // A batch ends before the next step that has keys due.
        const std::uint32_t next = steps_done() + 1;
        type_keys(keys_.take_due(next), machine_);
        const std::uint32_t next_key = keys_.next_step();
        const std::uint32_t batch_last = next_key != 0 ? std::min(last, next_key - 1) : last;
        StepBatch batch{std::max(batch_last, next) - steps_done()};
        const auto result = machine_.run(&run_batch, &batch);
        if (result.ended) {
            end(result);
            return;
        }
        if (batch.escape_read) {
            position_.shut_down_due = true;
            // Asked to go just this far, the host sees the step first.
            if (steps_done() >= last) return;
        }
    }
}

pc::VirtualPc::RunResult ProgramRun::run_to_end() {
    while (run_to(kNever)) {
    }
    return result_;
}

}  // namespace linetrail::host
