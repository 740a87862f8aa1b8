/*
 * Checks the text a VirtualPc writes to the stream given to set_trace(): one line a traced call,
 * led by the number of key tests completed so far. Small programs make platform calls inside
 * pc.run(), and each test then splits the stream with lines_of() and compares the whole list, so a
 * missing, extra or reordered line fails. The stream is set before the first run, and a machine
 * carries its count on from one run to the next.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine_fixture.h"

namespace linetrail::pc {
namespace {

using testing::frozen_config;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void call_int10(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx) {
    platform::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    platform::int10(r);
}

// Function 01 of int 16h looks at the next key without taking it and sets the zero flag when there
// is none, so a key seen here stays until read_key() takes it.
bool key_waiting() {
    platform::Registers r;
    r.ax = 0x0100;
    platform::int16(r);
    return !r.zero_flag;
}

// Function 00 takes the key out of the buffer. On a PC it waits when there is none, so callers ask
// key_waiting() first.
void read_key() {
    platform::Registers r;
    r.ax = 0x0000;
    platform::int16(r);
}

// Touches every traced call once, and the untraced ones in between, in two
// pieces of a run.
void every_call() {
    call_int10(0x0F00, 0, 0, 0);
    call_int10(0x0600, 0x0700, 0x0000, 0x184F);
    platform::bda_write8(0x10, 0x20);
    platform::bda_write16(0x10, 0x0020);
    platform::bda_read16(0x10);
    platform::get_vector(0x1B);
    platform::set_vector(0x1B, platform::break_handler_address());
    platform::video_write(0, 0xFF);
    platform::video_read(0);
    key_waiting();  // no key: key test 1
}

// The run's second piece, once the host has typed Esc.
void every_call_after_a_key() {
    platform::Registers clock;
    clock.ax = 0x2C00;
    platform::int21(clock);
    // The read is still traced under count 1; the setvec line after it is the first to carry 2.
    if (key_waiting()) read_key();  // the host typed Esc: key test 2
    platform::set_vector(0x1B, FarPointer{0xF000, 0xFF53});
    platform::exit_to_dos(0);
}

TEST(Trace, EveryCallHasItsLineWithTheCompletedKeyTests) {
    VirtualPc pc(frozen_config(3));
    std::ostringstream trace;
    pc.set_trace(&trace);
    EXPECT_FALSE(pc.run([](void*) { every_call(); }, nullptr).ended);
    pc.type_key(0x011B);
    const VirtualPc::RunResult result = pc.run(&every_call_after_a_key);
    EXPECT_TRUE(result.exited);
    // Five lines come from the first piece, four from the second. Reads, video writes and the key
    // test that finds nothing leave no line, though that test raises the count from 0 to 1.
    const std::vector<std::string> expected = {
        "0 int10 0F00 0000 0000 0000",
        "0 int10 0600 0700 0000 184F",
        "0 poke 0040:0010 20",
        "0 pokew 0040:0010 0020",
        "0 setvec 1B 0D6E:0103",
        "1 int21 2C00",
        "1 int16 00 011B",
        "2 setvec 1B F000:FF53",
        "2 exit 0",
    };
    EXPECT_EQ(lines_of(trace.str()), expected);
}

void exit_with(std::uint8_t code) {
    platform::exit_to_dos(code);
}
void exit_255() {
    exit_with(255);
}
void exit_through_int21() {
    platform::Registers r;
    // Function 4C ends the program with the low byte as its code: 0x0C is the 12 of the exit line.
    r.ax = 0x4C0C;
    platform::int21(r);
}

TEST(Trace, ExitCodeIsDecimalAndInt21ExitTracesBothLines) {
    struct Case {
        void (*program)();
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{exit_255, {"0 exit 255"}}, Case{exit_through_int21, {"0 int21 4C0C", "0 exit 12"}}}) {
        // A new machine for each case starts the count at 0 again.
        VirtualPc pc(frozen_config());
        std::ostringstream trace;
        pc.set_trace(&trace);
        pc.run(c.program);
        EXPECT_EQ(lines_of(trace.str()), c.lines);
    }
}

void hex_registers() {
    call_int10(0xABCD, 0x00EF, 0xFFFF, 0x0001);
    platform::bda_write8(0xFF, 0x0A);
    platform::bda_write16(0x00, 0xBEEF);
    platform::set_vector(0xFF, FarPointer{0x0000, 0x00AB});
    platform::exit_to_dos(0);
}

TEST(Trace, NumbersAreFourOrTwoUpperCaseHexDigits) {
    VirtualPc pc(frozen_config());
    std::ostringstream trace;
    pc.set_trace(&trace);
    pc.run(&hex_registers);
    const std::vector<std::string> expected = {
        "0 int10 ABCD 00EF FFFF 0001",
        "0 poke 0040:00FF 0A",
        "0 pokew 0040:0000 BEEF",
        "0 setvec FF 0000:00AB",
        "0 exit 0",
    };
    EXPECT_EQ(lines_of(trace.str()), expected);
}

void steps(int count) {
    for (int step = 1; step <= count; ++step) {
        platform::video_write(0, 1);
        if (key_waiting()) read_key();
    }
}

TEST(Trace, StepCountsAreDecimalAndTracingCanBeTurnedOff) {
    VirtualPc pc(frozen_config());
    std::ostringstream trace;
    pc.set_trace(&trace);
    pc.run([](void*) { steps(12); }, nullptr);
    // Typed after twelve steps, Esc is read by the thirteenth's key test.
    pc.type_key(0x011B);
    pc.run([](void*) { steps(1); }, nullptr);
    // The twelve tests that found no key show only as the count on this one line.
    EXPECT_EQ(lines_of(trace.str()), std::vector<std::string>{"12 int16 00 011B"});
    pc.set_trace(nullptr);
    Registers r = testing::regs(0x0F00);
    pc.int10(r);
    EXPECT_EQ(lines_of(trace.str()).size(), 1u);
}

}  // namespace
}  // namespace linetrail::pc
