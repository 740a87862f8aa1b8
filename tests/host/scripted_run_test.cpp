#include "host/scripted_run/scripted_run.h"

#include <gtest/gtest.h>

#include <vector>

namespace linetrail::host {
namespace {

constexpr std::uint16_t kEsc = 0x011B;

pc::VirtualPc::Config still_clock() {
    pc::VirtualPc::Config config;
    config.start_time = {12, 0, 37, 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    return config;
}

TEST(ScriptedRun, StopsOnceTheNamedKeyTestIsDone) {
    pc::VirtualPc machine(still_clock());
    const auto result = ScriptedRun({}, 300).run(machine);
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(machine.completed_key_tests(), 300u);
}

TEST(ScriptedRun, TypesEachKeyJustBeforeItsKeyTest) {
    // Esc at the key test of step 40 ends the program there: that key test
    // reads it, and no other key test follows.
    pc::VirtualPc machine(still_clock());
    const auto result = ScriptedRun({{40, {kEsc, false}}}, 0).run(machine);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(machine.completed_key_tests(), 40u);
}

TEST(ScriptedRun, CallsTheHostOnlyAtTheKeyTestsItAsksFor) {
    pc::VirtualPc machine(still_clock());
    ScriptedRun run({{25, {0x1E61, false}}}, 100);
    std::vector<std::uint32_t> checks;
    std::vector<std::uint32_t> done;
    run.at_status_check(
        [&checks](pc::VirtualPc&, std::uint32_t step) {
            checks.push_back(step);
            return step + 30;
        },
        10);
    run.at_key_test_done([&done](pc::VirtualPc&, std::uint32_t step) {
        done.push_back(step);
        return ScriptedRun::kNever;
    });
    run.run(machine);
    // The typed key's key test calls back too; the host's work runs there.
    EXPECT_EQ(checks, (std::vector<std::uint32_t>{10, 25, 55, 85}));
    // Once at the first, then only at the stop, which the run itself needs.
    EXPECT_EQ(done, (std::vector<std::uint32_t>{1, 100}));
}

}  // namespace
}  // namespace linetrail::host
