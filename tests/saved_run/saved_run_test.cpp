/*
 * Saves runs as bytes, puts them back into other machines or another process, and checks that they
 * go on exactly like a run that was never interrupted. A second group damages the saved bytes and
 * checks that restore_run() refuses them with one line of text and leaves the run as it was. Runs
 * are compared through run_description(), which reads the state record and the random state
 * through functions that take no run, so each description has to be taken before another run
 * steps.
 */
#include "host/saved_run/saved_run.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "child_process.h"
#include "run_description.h"
#include "scratch_directory.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

using test_support::run_description;

constexpr std::uint16_t kEsc = 0x011B;

pc::VirtualPc::Config config_of(std::uint8_t seconds, std::uint8_t start_mode) {
    pc::VirtualPc::Config config;
    config.start_time = {12, 0, seconds, 0};
    config.start_mode = start_mode;
    return config;
}

// Saved after step A, put back, run on to step B.
struct ResumeCase {
    std::string what;
    std::uint8_t seconds;
    std::uint8_t start_mode;
    // 0 saves the run before its first step.
    std::uint32_t saved_at;
    std::uint32_t go_on_to;
    // Given to the straight run, the saved run and the restored run alike.
    std::vector<ScriptedKey> keys;
};

class Resumed : public testing::TestWithParam<ResumeCase> {};

// The yardstick for a case: the same start and the same keys, with no save on the way.
std::string straight_run(const ResumeCase& c) {
    pc::VirtualPc machine(config_of(c.seconds, c.start_mode));
    ProgramRun run(machine, c.keys, 0);
    run.run_to(c.go_on_to);
    return run_description(run);
}

TEST_P(Resumed, GoesOnAsTheRunItWasSavedFrom) {
    const ResumeCase& c = GetParam();
    const std::string expected = straight_run(c);
    std::vector<std::uint8_t> saved;
    {
        pc::VirtualPc machine(config_of(c.seconds, c.start_mode));
        ProgramRun run(machine, c.keys, 0);
        // For 0 the run is saved without a single call to run_to(), while the program has not
        // started.
        if (c.saved_at != 0) run.run_to(c.saved_at);
        saved = save_run(run);
        // Saving changes nothing of the run it saves.
        run.run_to(c.go_on_to);
        EXPECT_EQ(run_description(run), expected);
    }
    // Another machine, set up otherwise, and a program that ran something
    // else meanwhile: the saved run replaces all of it.
    pc::VirtualPc other(config_of(static_cast<std::uint8_t>((c.seconds + 17) % 60), 7));
    // Its start second always differs from the saved one, as 59 becomes (59 + 17) % 60 = 16, and
    // it gets no keys. State that restore_run() failed to replace could then show up in the final
    // description.
    ProgramRun elsewhere(other, {}, 0);
    elsewhere.run_to(333);
    pc::VirtualPc machine(pc::VirtualPc::Config{});
    // The keys are handed over again in full. Saved at 500, the ones for steps 20 and 21 are
    // already behind the run and must not be typed twice, while the Esc at 800 is still to come.
    ProgramRun run(machine, c.keys, 0);
    // An empty text means the run was restored. After a refusal the test stops here, since the
    // steps below would belong to a different run.
    ASSERT_EQ(restore_run(saved, run), "");
    run.run_to(c.go_on_to);
    EXPECT_EQ(run_description(run), expected);
}

// The save points include step 150, where filled reaches 150 and slot returns to 0, and step 800,
// where Esc has been read but the shutdown is still to come. In that last case the restored run
// has to exit by itself before it gets to 900.
INSTANTIATE_TEST_SUITE_P(
    Runs, Resumed,
    testing::Values(ResumeCase{"run 37 after the first step", 37, 3, 1, 400, {}},
                    ResumeCase{"run 0 from a monochrome start with the ring just full", 0, 7, 150, 700, {}},
                    ResumeCase{"run 59 before the program started", 59, 3, 0, 300, {}},
                    ResumeCase{"run 12 from 40 columns deep into the run", 12, 1, 2500, 4000, {}},
                    ResumeCase{"run 37 with a key read before and Esc after",
                               37,
                               3,
                               500,
                               900,
                               {{20, {0x1E61, false}}, {21, {0, true}}, {800, {kEsc, false}}}},
                    ResumeCase{
                        "run 37 saved at the step that read Esc", 37, 3, 800, 900, {{800, {kEsc, false}}}}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

#ifdef LINETRAIL_SAVED_RUN_PROBE
// Saving, resuming and the straight run each get a process of their own, so nothing but the file
// can carry state from the saved run to the resumed one.
TEST(SavedRun, APlainProcessThatNeverRanItGoesOnTheSame) {
    test_support::ScratchDirectory scratch;
    const std::string file = scratch.file("run.saved");
    const std::string probe = LINETRAIL_SAVED_RUN_PROBE;
    struct Case {
        const char* seconds;
        const char* mode;
        const char* saved_at;
        const char* go_on_to;
    };
    // Going from 149 to 151 crosses the step that fills the ring, so the resumed process must both
    // fill the last slot and start to reuse the first ones.
    for (const Case& c : {Case{"37", "3", "1000", "3000"}, Case{"5", "7", "149", "151"}}) {
        SCOPED_TRACE(std::string("run ") + c.seconds + " saved at " + c.saved_at);
        // The probe exits with 0 when it has done its work, 1 when the restore is refused and 2
        // for wrong arguments; its error text is shown if the status is not 0.
        const auto saved = test_support::run_to_end({probe, "save", c.seconds, c.mode, c.saved_at, file});
        ASSERT_EQ(saved.exit_status, 0) << saved.err;
        const auto resumed = test_support::run_to_end({probe, "resume", file, c.go_on_to});
        const auto straight = test_support::run_to_end({probe, "straight", c.seconds, c.mode, c.go_on_to});
        ASSERT_EQ(resumed.exit_status, 0) << resumed.err;
        ASSERT_EQ(straight.exit_status, 0) << straight.err;
        EXPECT_EQ(resumed.out, straight.out);
    }
}
#endif

// --- what is refused ---------------------------------------------------

constexpr std::size_t kHeaderBytes = 12;
// The body starts with two bytes before the machine state, which puts the machine state at offset
// 14.
constexpr std::size_t kMachineAt = kHeaderBytes + 2;

// The program state follows the machine state directly and begins with the AnimationState record,
// so offsetof() values can be added to this offset.
std::size_t program_at() {
    return kMachineAt + pc::VirtualPc::kStateBytes;
}

// Recomputes the CRC-32 of everything but the last four bytes and stores it there, low byte first.
// A case calls it after its edit, so that the bytes pass the check and have to be refused for what
// they say. The vector must hold at least four bytes, or the body size wraps around.
void set_check(std::vector<std::uint8_t>& bytes) {
    const std::size_t body = bytes.size() - 4;
    const auto check =
        static_cast<std::uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(body)));
    for (int i = 0; i < 4; ++i) bytes[body + i] = static_cast<std::uint8_t>(check >> (8 * i));
}

// Overwrites two bytes, low byte first, without changing the size: 320 is 0x0140 and is stored as
// 40 01. Both bytes must already exist.
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

struct DamageCase {
    std::string what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    std::string says;  // a part of the one line the refusal gives
};

class Refused : public testing::TestWithParam<DamageCase> {};

TEST_P(Refused, WithOneLineAndTheRunLeftAsItWas) {
    std::vector<std::uint8_t> saved;
    {
        pc::VirtualPc machine(config_of(37, 3));
        ProgramRun run(machine, {}, 0);
        run.run_to(1000);
        saved = save_run(run);
    }
    // Each case gets a newly saved run to damage, so one case cannot affect another.
    GetParam().damage(saved);
    pc::VirtualPc machine(config_of(5, 3));
    ProgramRun run(machine, {}, 0);
    run.run_to(200);
    // Step 200 from another start second differs from the saved step 1000, so a restore that took
    // over only part of the bytes before refusing would change this text.
    const std::string before = run_description(run);
    const std::string problem = restore_run(saved, run);
    EXPECT_NE(problem, "");
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    EXPECT_NE(problem.find(GetParam().says), std::string::npos) << problem;
    EXPECT_EQ(run_description(run), before);
    // And the run it was refused into goes on as if nothing had been asked.
    pc::VirtualPc same(config_of(5, 3));
    ProgramRun straight(same, {}, 0);
    straight.run_to(400);
    const std::string expected = run_description(straight);
    pc::VirtualPc again(config_of(5, 3));
    ProgramRun resumed(again, {}, 0);
    resumed.run_to(200);
    // The answer is not looked at again; what counts is that steps 201 to 400 come out as in the
    // run that was never asked to restore.
    restore_run(saved, resumed);
    resumed.run_to(400);
    EXPECT_EQ(run_description(resumed), expected);
}

// The expected words also fix which fault is named. A file one byte short or long no longer has
// its check in the last four bytes, yet it must be reported by its length and not as damaged.
// Flips use exclusive or, so the byte changes whatever it held.
INSTANTIATE_TEST_SUITE_P(
    Damage, Refused,
    testing::Values(DamageCase{"nothing at all", [](auto& b) { b.clear(); }, "not a saved run"},
                    DamageCase{"another file", [](auto& b) { b[0] = 'P'; }, "not a saved run"},
                    DamageCase{"cut after its header", [](auto& b) { b.resize(kHeaderBytes); }, "cut short"},
                    DamageCase{"cut by one byte", [](auto& b) { b.pop_back(); }, "cut short"},
                    DamageCase{"a byte too many", [](auto& b) { b.push_back(0); }, "after its end"},
                    DamageCase{"a byte of video memory flipped",
                               [](auto& b) { b[kMachineAt + 2000] ^= 0x10; }, "damaged"},
                    DamageCase{"a byte of the state record flipped",
                               [](auto& b) { b[program_at() + 9] ^= 0x01; }, "damaged"},
                    DamageCase{"a bit of the check flipped", [](auto& b) { b.back() ^= 0x80; }, "damaged"},
                    DamageCase{"where the run stands flipped", [](auto& b) { b[kHeaderBytes] ^= 0x01; },
                               "damaged"},
                    DamageCase{"another version",
                               [](auto& b) {
                                   // The check is made to match again, so the version alone is the
                                   // reason to refuse.
                                   put16(b, 4, kSavedRunVersion + 1);
                                   set_check(b);
                               },
                               "another version"},
                    DamageCase{"a state record of another size",
                               [](auto& b) {
                                   // Only the size noted in the header changes; the record itself
                                   // keeps its length.
                                   put16(b, 6, sizeof(AnimationState) + 2);
                                   set_check(b);
                               },
                               "another build"},
                    DamageCase{"a ring slot past the ring, checked",
                               [](auto& b) {
                                   // 30000 still fits a signed 16-bit slot but lies far past the
                                   // ring's last slot, 149. Used as an index it would reach
                                   // outside the arrays.
                                   put16(b, program_at() + offsetof(AnimationState, slot), 30000);
                                   set_check(b);
                               },
                               "program state"},
                    DamageCase{"an endpoint off the screen, checked",
                               [](auto& b) {
                                   // Columns run from 0 to 319, so 320 is the first value off the
                                   // screen.
                                   put16(b, program_at() + offsetof(AnimationState, x1), 320);
                                   set_check(b);
                               },
                               "program state"},
                    DamageCase{"a clock past midnight, checked",
                               [](auto& b) {
                                   // The clock byte lies 15 bytes before the end of the machine
                                   // state. Hours run from 0 to 23, so 24 is the smallest one to
                                   // refuse.
                                   b[program_at() - 11 - 4] = 24;
                                   set_check(b);
                               },
                               "machine state"}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
