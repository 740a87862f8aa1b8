/*
 * Tests the keyboard side of a VirtualPc: keys enter through type_key, leave through INT 16h and
 * are thrown away by ctrl_break. Some tests also look at the ring buffer's head and tail words in
 * the BIOS data area. The break handler reports through the global linetrail::break_pending, so a
 * test that checks it must clear it first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "machine_fixture.h"

namespace linetrail::pc {
namespace {

using testing::frozen_config;
using testing::regs;

std::optional<std::uint16_t> peek(VirtualPc& pc) {
    Registers r = regs(0x0100);
    pc.int16(r);
    // With the zero flag set there is no key, and AX still holds the request.
    if (r.zero_flag) return std::nullopt;
    return r.ax;
}

// Returns 0 on an empty buffer, just as it does for a stored zero word; peek tells the two apart.
std::uint16_t read(VirtualPc& pc) {
    Registers r = regs(0x0000);
    pc.int16(r);
    return r.ax;
}

TEST(KeyboardBuffer, FifteenKeysFitTheSixteenthIsDropped) {
    VirtualPc pc(frozen_config());
    for (std::uint16_t k = 1; k <= 15; ++k) EXPECT_TRUE(pc.type_key(static_cast<std::uint16_t>(0x1E00 + k)));
    // The ring has 16 slots, but one stays free so that equal head and tail can mean empty.
    EXPECT_FALSE(pc.type_key(0x2D78));
    for (std::uint16_t k = 1; k <= 15; ++k) EXPECT_EQ(read(pc), 0x1E00 + k);
    EXPECT_FALSE(peek(pc).has_value());
}

TEST(KeyboardBuffer, PointersAreBiosOffsetsAndWrapAroundTheRing) {
    VirtualPc pc(frozen_config());
    const BiosDataArea& bda = pc.bios_data();
    pc.type_key(0x011B);
    // 1Ah holds the head and 1Ch the tail. One key moves the tail a word on, from 1Eh to 20h.
    EXPECT_EQ(bda.read16(0x1A), 0x001E);
    EXPECT_EQ(bda.read16(0x1C), 0x0020);
    EXPECT_EQ(bda.read16(0x1E), 0x011B);  // the key word sits in the first slot
    // Walk the ring more than once, one key at a time.
    std::vector<std::uint16_t> tails;
    // Each pass takes one key and adds one, so a single key remains while both pointers advance by
    // one slot.
    for (std::uint16_t k = 0; k < 40; ++k) {
        read(pc);
        pc.type_key(k);
        tails.push_back(bda.read16(0x1C));
    }
    for (const std::uint16_t tail : tails) {
        EXPECT_GE(tail, 0x001E);
        EXPECT_LE(tail, 0x003C);
        EXPECT_EQ(tail % 2, 0);
    }
    // The tail starts at 20h and moves 2 bytes a pass, so after 14 passes it is 20h + 1Ch = 3Ch.
    EXPECT_EQ(tails[13], 0x003C);  // the last of the 16 slots, then back to the first
    EXPECT_EQ(tails[14], 0x001E);
    EXPECT_EQ(read(pc), 39);
}

TEST(KeyboardBuffer, FullAfterWrappingStillHoldsFifteenInOrder) {
    VirtualPc pc(frozen_config());
    // Seven keys in and out leave both pointers at 2Ch, so filling the buffer has to cross the end
    // of the ring.
    for (int i = 0; i < 7; ++i) {
        pc.type_key(0);
        read(pc);
    }
    int typed = 0;
    while (pc.type_key(static_cast<std::uint16_t>(0x100 + typed))) ++typed;
    EXPECT_EQ(typed, 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(read(pc), 0x100 + i);
}

TEST(KeyboardServices, PeekLeavesTheKeyReadRemovesIt) {
    VirtualPc pc(frozen_config());
    EXPECT_FALSE(peek(pc).has_value());
    pc.type_key(0x1E61);
    pc.type_key(0x3062);
    EXPECT_EQ(peek(pc), 0x1E61);
    EXPECT_EQ(peek(pc), 0x1E61);
    EXPECT_EQ(read(pc), 0x1E61);
    EXPECT_EQ(peek(pc), 0x3062);
    EXPECT_EQ(read(pc), 0x3062);
    EXPECT_FALSE(peek(pc).has_value());
}

TEST(KeyboardServices, PeekWithNoKeyLeavesAxAndReadDoesNotWait) {
    VirtualPc pc(frozen_config());
    Registers status = regs(0x0100);
    pc.int16(status);
    EXPECT_TRUE(status.zero_flag);
    EXPECT_EQ(status.ax, 0x0100);
    EXPECT_EQ(read(pc), 0x0000);
}

TEST(CtrlBreak, EmptiesBufferSetsFlagCallsHandlerThenStoresZeroWord) {
    VirtualPc pc(frozen_config());
    linetrail::break_pending = 0;
    pc.type_key(0x1E61);
    pc.type_key(0x3062);
    // The handler must be installed before the break, which calls whatever the vector holds at
    // that moment.
    pc.set_vector(0x1B, pc.break_handler_address());
    pc.ctrl_break();
    EXPECT_EQ(linetrail::break_pending, 1);
    EXPECT_EQ(pc.bios_data().read8(0x71) & 0x80, 0x80);
    // The zero word comes first and nothing follows it, so both typed keys are gone.
    EXPECT_EQ(read(pc), 0x0000);
    EXPECT_FALSE(peek(pc).has_value());
    linetrail::break_pending = 0;
}

TEST(CtrlBreak, KeepsOtherFlagBitsAndTheHandlerSeesTheEmptiedBuffer) {
    VirtualPc pc(frozen_config());
    // A bit set beforehand shows that the break adds bit 7 instead of overwriting the byte: 01h
    // becomes 81h.
    pc.bda_write8(0x71, 0x01);
    pc.type_key(0x1E61);
    pc.ctrl_break();  // vector still at the BIOS's do-nothing routine
    EXPECT_EQ(pc.bios_data().read8(0x71), 0x81);
    EXPECT_EQ(pc.bios_data().read16(0x1C) - pc.bios_data().read16(0x1A), 2);  // one word: 0000h
}

TEST(CtrlBreak, HandlerRunsOnlyThroughTheVector) {
    struct Case {
        const char* name;
        bool install;
        std::uint8_t expected;
    };
    for (const Case c : {Case{"installed", true, 1}, Case{"default", false, 0}}) {
        VirtualPc pc(frozen_config());
        linetrail::break_pending = 0;
        if (c.install) pc.set_vector(0x1B, pc.break_handler_address());
        pc.ctrl_break();
        EXPECT_EQ(linetrail::break_pending, c.expected) << c.name;
    }
    // Pointing the vector elsewhere in the program's segment runs nothing.
    VirtualPc pc(frozen_config());
    linetrail::break_pending = 0;
    const FarPointer handler = pc.break_handler_address();
    // Two bytes past the handler: the whole address must match, not just the segment.
    pc.set_vector(0x1B, FarPointer{handler.segment, static_cast<std::uint16_t>(handler.offset + 2)});
    pc.ctrl_break();
    EXPECT_EQ(linetrail::break_pending, 0);
}

TEST(CtrlBreak, IntoAFullBufferStillLeavesTheZeroWord) {
    VirtualPc pc(frozen_config());
    while (pc.type_key(0x1E61)) {
    }
    pc.ctrl_break();
    // There is room for this word because the break empties the buffer before storing it.
    EXPECT_EQ(read(pc), 0x0000);
    EXPECT_FALSE(peek(pc).has_value());
}

}  // namespace
}  // namespace linetrail::pc
