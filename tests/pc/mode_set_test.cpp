/*
 * Checks what a mode set through INT 10h function 00h leaves in the BIOS data area, the adapter's
 * registers and its memory, and that power-on leaves the same BIOS data. One table of expected
 * values serves both parameterised tests through expect_bios_data. The remaining tests cover how
 * the equipment word at offset 10h affects the choice of mode: 0030h turns a request into mode 7,
 * but does not change the mode given at power-on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "machine_fixture.h"

namespace linetrail::pc {
namespace {

using testing::frozen_config;
using testing::video;

// What a mode set leaves behind, as the PC BIOS does it.
struct ModeCase {
    std::uint8_t mode;
    std::uint16_t columns;
    // In bytes. An 80-column text page needs 80 * 25 * 2 = 4000 bytes and is given 4096, 1000h.
    std::uint16_t page_size;
    std::uint8_t mode_control;
    std::uint8_t colour_select;
    std::uint16_t cursor_shape;
    std::uint16_t crtc_port;
    Adapter adapter;
    // Text modes are filled with 0720h, a space (20h) with attribute 07h; graphics modes with
    // zero.
    std::uint16_t cleared_word;  // every word of the adapter's memory
};

constexpr ModeCase kModeCases[] = {
    {0, 40, 0x0800, 0x2C, 0x30, 0x0607, 0x3D4, Adapter::colour, 0x0720},
    {1, 40, 0x0800, 0x28, 0x30, 0x0607, 0x3D4, Adapter::colour, 0x0720},
    {2, 80, 0x1000, 0x2D, 0x30, 0x0607, 0x3D4, Adapter::colour, 0x0720},
    {3, 80, 0x1000, 0x29, 0x30, 0x0607, 0x3D4, Adapter::colour, 0x0720},
    {4, 40, 0x4000, 0x2A, 0x30, 0x0607, 0x3D4, Adapter::colour, 0x0000},
    {5, 40, 0x4000, 0x2E, 0x30, 0x0607, 0x3D4, Adapter::colour, 0x0000},
    {6, 80, 0x4000, 0x1E, 0x3F, 0x0607, 0x3D4, Adapter::colour, 0x0000},
    {7, 80, 0x1000, 0x29, 0x30, 0x0B0C, 0x3B4, Adapter::monochrome, 0x0720},
};

// Words are stored low byte first. The size must be even, since each step also reads the byte at i
// + 1.
template <typename Memory>
bool all_words(const Memory& memory, std::uint16_t word) {
    for (std::size_t i = 0; i < memory.size(); i += 2) {
        if ((memory[i] | memory[i + 1] << 8) != word) return false;
    }
    return true;
}

// Leaves traces of an earlier mode in everything a mode set must reset.
void dirty(VirtualPc& pc) {
    // The cursor positions of eight pages, two bytes each.
    for (std::uint16_t offset = 0x50; offset < 0x60; ++offset) pc.bda_write8(offset, 0x55);
    // The active page number, and in the next line that page's start offset.
    pc.bda_write8(0x62, 3);
    pc.bda_write16(0x4E, 0x1234);
    for (std::uint16_t offset = 0; offset < 0x4000; ++offset) pc.video_write(offset, 0xA5);
}

void expect_bios_data(const VirtualPc& pc, const ModeCase& c) {
    const BiosDataArea& bda = pc.bios_data();
    EXPECT_EQ(bda.read8(0x49), c.mode);
    EXPECT_EQ(bda.read16(0x4A), c.columns);
    EXPECT_EQ(bda.read16(0x4C), c.page_size);
    EXPECT_EQ(bda.read16(0x4E), 0);
    EXPECT_EQ(bda.read8(0x62), 0);
    // Checked for eight pages whatever the mode, because dirty() filled the positions of all
    // eight.
    for (std::uint16_t page = 0; page < 8; ++page)
        EXPECT_EQ(bda.read16(0x50 + 2 * page), 0) << "page " << page;
    EXPECT_EQ(bda.read16(0x60), c.cursor_shape);
    EXPECT_EQ(bda.read16(0x63), c.crtc_port);
    EXPECT_EQ(bda.read8(0x65), c.mode_control);
    EXPECT_EQ(bda.read8(0x66), c.colour_select);
}

class ModeSetTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeSetTest, SetsBiosDataAdapterMemoryAndRegisters) {
    const ModeCase& c = GetParam();
    // Start on the other adapter so the switch is visible.
    VirtualPc pc(frozen_config(c.mode == 7 ? 3 : 7));
    // Starting in mode 7 leaves 0030h here, which would turn each colour request back into mode 7.
    pc.bda_write16(0x10, 0x0020);
    dirty(pc);
    // AH is zero, the mode-set function, and AL is the mode.
    video(pc, static_cast<std::uint16_t>(c.mode));
    expect_bios_data(pc, c);
    EXPECT_EQ(pc.monitor(), c.adapter);
    EXPECT_EQ(pc.video_mode(), c.mode);
    if (c.adapter == Adapter::colour) {
        EXPECT_EQ(pc.cga().mode_control(), c.mode_control);
        EXPECT_EQ(pc.cga().colour_select(), c.colour_select);
        EXPECT_EQ(pc.cga().start_address(), 0);
        EXPECT_TRUE(all_words(pc.cga().memory(), c.cleared_word));
    } else {
        EXPECT_EQ(pc.mda().mode_control(), c.mode_control);
        EXPECT_TRUE(all_words(pc.mda().memory(), c.cleared_word));
        // The colour adapter keeps what it had.
        EXPECT_EQ(pc.cga().memory()[0], 0xA5);
    }
}

TEST_P(ModeSetTest, PowerOnSetsTheStartModeOnItsAdapter) {
    const ModeCase& c = GetParam();
    VirtualPc pc(frozen_config(c.mode));
    expect_bios_data(pc, c);
    EXPECT_EQ(pc.monitor(), c.adapter);
    // When Config gives no equipment word, it is derived from the start mode.
    EXPECT_EQ(pc.bios_data().read16(0x10), c.mode == 7 ? 0x0030 : 0x0020);
    // Equal head and tail: the keyboard buffer starts empty.
    EXPECT_EQ(pc.bios_data().read16(0x1A), 0x001E);
    EXPECT_EQ(pc.bios_data().read16(0x1C), 0x001E);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeSetTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return "mode" + std::to_string(info.param.mode); });

TEST(ModeSet, MonochromeEquipmentForcesMode7) {
    for (const std::uint8_t requested : {0, 3, 4, 6, 7}) {
        VirtualPc pc(frozen_config(3));
        // Bits 4 and 5 both set mean a monochrome display.
        pc.bda_write16(0x10, 0x0030);
        video(pc, requested);
        EXPECT_EQ(pc.video_mode(), 7) << "requested " << int{requested};
        EXPECT_EQ(pc.monitor(), Adapter::monochrome);
        EXPECT_EQ(pc.bios_data().read16(0x60), 0x0B0C);
    }
}

TEST(ModeSet, ColourEquipmentBitsLeaveTheRequestAlone) {
    // The other values of bits 4 and 5 tried here let the request through. Starting in mode 7
    // makes the change to mode 4 visible.
    for (const std::uint16_t equipment : {0x0000, 0x0010, 0x0020}) {
        VirtualPc pc(frozen_config(7));
        pc.bda_write16(0x10, equipment);
        video(pc, 0x0004);
        EXPECT_EQ(pc.video_mode(), 4) << "equipment " << equipment;
        EXPECT_EQ(pc.monitor(), Adapter::colour);
    }
}

TEST(ModeSet, Mode7AlwaysProgramsTheMonochromeAdapter) {
    VirtualPc pc(frozen_config(3));
    pc.bda_write16(0x10, 0x0020);
    video(pc, 0x0007);
    EXPECT_EQ(pc.monitor(), Adapter::monochrome);
    // The colour adapter is not touched by it.
    EXPECT_EQ(pc.cga().mode_control(), 0x29);
}

TEST(ModeSet, StartModeIsNotOverriddenByTheEquipmentWord) {
    VirtualPc::Config config = frozen_config(4);
    // The word is stored as given, yet it has no say in the start mode; it counts when a program
    // sets a mode later.
    config.equipment = 0x0030;
    VirtualPc pc(config);
    EXPECT_EQ(pc.video_mode(), 4);
    EXPECT_EQ(pc.monitor(), Adapter::colour);
    EXPECT_EQ(pc.bios_data().read16(0x10), 0x0030);
}

TEST(ModeSet, ModesAboveSevenAreIgnoredAndBitSevenIsMasked) {
    VirtualPc pc(frozen_config(4));
    // A marker that a mode set would clear, so its survival shows that the ignored request did not
    // touch memory either.
    pc.video_write(0, 0x5A);
    for (const std::uint16_t ax : {0x0008, 0x0013, 0x007F}) {
        video(pc, ax);
        EXPECT_EQ(pc.video_mode(), 4) << std::hex << ax;
        EXPECT_EQ(pc.cga().memory()[0], 0x5A);
    }
    // Bit 7 is removed before the range check; otherwise 81h would count as above seven and be
    // ignored.
    video(pc, 0x0081);  // mode 1
    EXPECT_EQ(pc.video_mode(), 1);
    EXPECT_EQ(pc.bios_data().read16(0x4A), 40);
}

}  // namespace
}  // namespace linetrail::pc
