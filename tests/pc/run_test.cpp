#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "machine_fixture.h"

namespace linetrail::pc {
namespace {

using testing::frozen_config;

// What the fake programs saw, in order.
std::vector<std::string> events;
// The machine the fake programs run on, for noting its key-test count.
const VirtualPc* watched = nullptr;

void note(const std::string& what) {
    events.push_back(what);
}

void note_count(const std::string& what) {
    note(what + " " + std::to_string(watched->completed_key_tests()));
}

// Function 01h of int 16h only peeks: a waiting key is reported by a clear zero flag and stays in
// the buffer. Until somebody reads it, the next check finds the same key again.
bool status_check() {
    platform::Registers r;
    r.ax = 0x0100;
    platform::int16(r);
    return !r.zero_flag;
}

// Function 00h takes the key out of the buffer and returns the scan code in AH and the ASCII code
// in AL.
std::uint16_t read_key() {
    platform::Registers r;
    r.ax = 0x0000;
    platform::int16(r);
    return r.ax;
}

// One step: draws one byte, then makes the key test the animation makes:
// a status check and, when a key waits, a read. Esc exits with code 7.
void fake_step(void*) {
    platform::video_write(static_cast<std::uint16_t>(watched->completed_key_tests()), 0xFF);
    note_count("draw");
    if (status_check()) {
        note_count("key waiting");
        const std::uint16_t key = read_key();
        note_count("read " + std::to_string(key));
        if ((key & 0xFF) == 0x1B) platform::exit_to_dos(7);
    }
}

class RunTest : public ::testing::Test {
  protected:
    void SetUp() override { events.clear(); }
};

TEST_F(RunTest, APieceOfARunReturnsWithTheMachineStillOn) {
    VirtualPc pc(frozen_config());
    watched = &pc;
    for (std::uint32_t step = 1; step <= 3; ++step) {
        if (step == 2) pc.type_key(0x1E61);
        const VirtualPc::RunResult result = pc.run(&fake_step, nullptr);
        EXPECT_FALSE(result.ended) << "step " << step;
        EXPECT_EQ(pc.completed_key_tests(), step);
    }
    // A key test ends as soon as its answer is settled: at the status check
    // when no key waits, else when the key is read, before the program goes
    // on to draw.
    const std::vector<std::string> expected = {"draw 0", "draw 1", "key waiting 1", "read 7777 2", "draw 2"};
    EXPECT_EQ(events, expected);
}

TEST_F(RunTest, ExitThroughDosEndsTheRunAsExited) {
    VirtualPc pc(frozen_config());
    watched = &pc;
    VirtualPc::RunResult result;
    for (std::uint32_t step = 1; step <= 4; ++step) {
        if (step == 4) pc.type_key(0x011B);
        result = pc.run(&fake_step, nullptr);
    }
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 7);
    // Key test 4 read the Esc, which ended it; then the program exited.
    EXPECT_EQ(pc.completed_key_tests(), 4u);
    EXPECT_EQ(events.back(), "read 283 4");
}

void stepping_until_the_third_key_test(void*) {
    for (;;) {
        fake_step(nullptr);
        if (watched->completed_key_tests() == 3) platform::exit_to_dos(5);
    }
}

TEST_F(RunTest, AWholeProgramEndsOnlyWhenItExits) {
    VirtualPc pc(frozen_config());
    watched = &pc;
    const VirtualPc::RunResult result = pc.run(&stepping_until_the_third_key_test, nullptr);
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exit_code, 5);
    EXPECT_EQ(pc.completed_key_tests(), 3u);
}

// Function 4Ch takes the exit code from AL, here 3. The call must not come back, so the note after
// it has to be missing from the event list.
void program_exiting_through_int21() {
    platform::Registers r;
    r.ax = 0x4C03;
    platform::int21(r);
    note("returned");
}

TEST_F(RunTest, Int21Function4CIsExitToDos) {
    VirtualPc pc(frozen_config());
    const VirtualPc::RunResult result = pc.run(&program_exiting_through_int21);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_TRUE(events.empty());
}

void program_that_returns() {
    note("ran");
}

TEST_F(RunTest, ProgramThatReturnsEndsTheRunNotExited) {
    VirtualPc pc(frozen_config());
    const VirtualPc::RunResult result = pc.run(&program_that_returns);
    EXPECT_TRUE(result.ended);
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(events, std::vector<std::string>{"ran"});
}

// The write before the throw marks the memory of the machine that was bound at the time, which
// lets the test tell the two machines apart.
void program_that_throws() {
    platform::video_write(0, 1);
    throw std::runtime_error("program fault");
}

TEST_F(RunTest, OtherExceptionsPropagateAndUnbindTheMachine) {
    VirtualPc first(frozen_config());
    EXPECT_THROW(first.run(&program_that_throws), std::runtime_error);
    // A second machine can run afterwards: the first one is unbound.
    VirtualPc second(frozen_config());
    EXPECT_TRUE(second.run(&program_exiting_through_int21).exited);
    EXPECT_EQ(first.cga().memory()[0], 1);
    EXPECT_EQ(second.cga().memory()[0], 0x20);  // still the blank of mode 3
}

void program_reading_the_machine() {
    platform::bda_write16(0x10, 0x0030);
    note(std::to_string(platform::bda_read16(0x10)));
    note(std::to_string(platform::bda_read8(0x49)));
    platform::Registers r;
    r.ax = 0x0F00;
    platform::int10(r);
    note(std::to_string(r.ax));
    platform::set_vector(0x1B, platform::break_handler_address());
    const FarPointer handler = platform::get_vector(0x1B);
    note(std::to_string(handler.segment) + ":" + std::to_string(handler.offset));
    // 3FFFh is the last byte of the 16 KB of colour memory, so the upper end of the range is
    // covered.
    platform::video_write(0x3FFF, 0x5A);
    note(std::to_string(platform::video_read(0x3FFF)));
    platform::exit_to_dos(0);
}

TEST_F(RunTest, PlatformCallsReachTheRunningMachine) {
    VirtualPc pc(frozen_config(4));
    const VirtualPc::RunResult result = pc.run(&program_reading_the_machine);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 0);
    // The values are noted in decimal. 0030h is 48, the mode byte at 49h is 4, AX is 2804h (40
    // columns, mode 4) or 10244, 0D6E:0103 is 3438:259, and 5Ah is 90.
    const std::vector<std::string> expected = {"48", "4", "10244", "3438:259", "90"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(pc.vectors().get(0x1B), (FarPointer{0x0D6E, 0x0103}));
    EXPECT_EQ(pc.cga().memory()[0x3FFF], 0x5A);
}

TEST_F(RunTest, PowerOnVectorsAllPointAtTheBiosReturn) {
    VirtualPc pc(frozen_config());
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    for (int n = 0; n < 256; ++n) {
        ASSERT_EQ(pc.vectors().get(static_cast<std::uint8_t>(n)), (FarPointer{0xF000, 0xFF53})) << n;
    }
}

// Each kind of call into the machine closes a key test left open by a status
// check that found a key the program did not read; video memory is not seen
// by the machine and closes nothing.
struct AccessCase {
    const char* name;
    void (*access)();
    bool closes = true;
};

void access_int10() {
    platform::Registers r;
    r.ax = 0x0F00;
    platform::int10(r);
}
void access_int21() {
    platform::Registers r;
    r.ax = 0x2C00;
    platform::int21(r);
}
void access_bda_read() {
    platform::bda_read8(0x10);
}
void access_bda_write() {
    platform::bda_write16(0x10, 0x0020);
}
void access_get_vector() {
    platform::get_vector(0x1B);
}
void access_set_vector() {
    platform::set_vector(0x1B, FarPointer{0xF000, 0xFF53});
}
void access_video_read() {
    platform::video_read(0);
}
void access_video_write() {
    platform::video_write(0, 0);
}
void access_status_check() {
    status_check();
}

AccessCase current_access{};

void program_with_one_access() {
    status_check();
    note_count("access");
    current_access.access();
    note_count("after");
    platform::exit_to_dos(0);
}

class ClosingAccessTest : public ::testing::TestWithParam<AccessCase> {};

TEST_P(ClosingAccessTest, FinishesTheOpenKeyTestFirst) {
    events.clear();
    current_access = GetParam();
    VirtualPc pc(frozen_config());
    watched = &pc;
    // A key waits, so the status check leaves key test 1 open.
    pc.type_key(0x1E61);
    EXPECT_TRUE(pc.run(&program_with_one_access).exited);
    std::vector<std::string> expected = {"access 0", "after 1"};
    if (!GetParam().closes) expected = {"access 0", "after 0"};  // closed only by the exit
    EXPECT_EQ(events, expected);
    // A second status check is a key test of its own, closed at once.
    const std::uint32_t closed_by_exit = std::string(GetParam().name) == "status_check" ? 2 : 1;
    EXPECT_EQ(pc.completed_key_tests(), closed_by_exit);
}

INSTANTIATE_TEST_SUITE_P(Accesses, ClosingAccessTest,
                         ::testing::Values(AccessCase{"int10", access_int10},
                                           AccessCase{"int21", access_int21},
                                           AccessCase{"bda_read", access_bda_read},
                                           AccessCase{"bda_write", access_bda_write},
                                           AccessCase{"get_vector", access_get_vector},
                                           AccessCase{"set_vector", access_set_vector},
                                           AccessCase{"video_read", access_video_read, false},
                                           AccessCase{"video_write", access_video_write, false},
                                           AccessCase{"status_check", access_status_check}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunDeathTest, PlatformCallWithNoMachineRunningAborts) {
    // EXPECT_DEATH runs the statement in a child process and matches the text against its error
    // output, so the abort does not end the test program itself.
    EXPECT_DEATH(platform::bda_write8(0x10, 0), "no virtual PC running");
}

// The pointer is looked at on both sides of a run that ends through exit_to_dos, so that way out
// has to leave it null again.
TEST_F(RunTest, VideoMemoryIsTheRunningMachinesOnlyWhileItRuns) {
    EXPECT_EQ(platform::colour_video_memory, nullptr);
    VirtualPc pc(frozen_config());
    pc.run(&program_reading_the_machine);
    EXPECT_EQ(platform::colour_video_memory, nullptr);
}

}  // namespace
}  // namespace linetrail::pc
