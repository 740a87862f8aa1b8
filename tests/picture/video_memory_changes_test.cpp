// The changes of video memory from one look to the next: the bytes listed
// are exactly the ones written, placed in the picture as the adapter lays
// its rows out (even rows from 0000h, odd ones from 2000h, 80 bytes a row,
// from the start address on, round the end of each bank), and anything that
// changes every pixel is told as that.
#include "host/picture/video_memory_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_name.h"

namespace linetrail::host {
namespace {

constexpr std::uint8_t kFourColours = pc::Cga::kGraphics | pc::Cga::kVideoOn;

// A 320x200 picture with something in every byte, as the last look saw it.
pc::Cga shown_adapter() {
    pc::Cga cga;
    cga.set_mode_control(kFourColours);
    cga.set_colour_select(0x00);
    for (std::size_t at = 0; at < cga.memory().size(); ++at)
        cga.memory()[at] = static_cast<std::uint8_t>(at * 7);
    return cga;
}

struct ChangeCase {
    const char* what;
    bool seen_before;  // whether the tracker looked at the adapter before the change
    std::function<void(pc::Cga&)> change;
    bool told_apart;  // whether update() lists the changes (else: every byte changed)
    std::vector<ChangedByte> listed;
};

class VideoMemoryChangesAfter : public testing::TestWithParam<ChangeCase> {};

TEST_P(VideoMemoryChangesAfter, ListExactlyTheBytesWrittenWhereThePictureHasThem) {
    const ChangeCase& c = GetParam();
    pc::Cga cga = shown_adapter();
    VideoMemoryChanges changes;
    if (c.seen_before) changes.take(cga);
    c.change(cga);
    EXPECT_EQ(changes.follows(cga), c.told_apart);
    EXPECT_EQ(changes.update(cga), c.told_apart);
    EXPECT_EQ(changes.changed_bytes(), c.listed);
    // The copy is the adapter's now, whatever it was told: a second look finds nothing.
    EXPECT_EQ(changes.memory(), cga.memory());
    EXPECT_TRUE(changes.update(cga));
    EXPECT_TRUE(changes.changed_bytes().empty());
}

std::uint8_t flipped(const pc::Cga& cga, std::size_t at) {
    return static_cast<std::uint8_t>(cga.memory()[at] ^ 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VideoMemoryChangesAfter,
    testing::Values(
        ChangeCase{"the first look", false, [](pc::Cga&) {}, false, {}},
        ChangeCase{"nothing written", true, [](pc::Cga&) {}, true, {}},
        ChangeCase{"a byte written back as it was",
                   true,
                   [](pc::Cga& cga) { cga.memory()[100] = cga.memory()[100]; },
                   true,
                   {}},
        // Byte 80 * 5 + 7 of the even bank is row 10, byte 7.
        ChangeCase{"one byte of an even row",
                   true,
                   [](pc::Cga& cga) { cga.memory()[407] = 0xAB; },
                   true,
                   {{10, 7, static_cast<std::uint8_t>(407 * 7), 0xAB}}},
        // Byte 80 * 3 + 79 of the odd bank is row 7, its last byte.
        ChangeCase{"the last byte of an odd row",
                   true,
                   [](pc::Cga& cga) { cga.memory()[0x2000 + 319] = flipped(cga, 0x2000 + 319); },
                   true,
                   {{7, 79, static_cast<std::uint8_t>((0x2000 + 319) * 7),
                     static_cast<std::uint8_t>(((0x2000 + 319) * 7) ^ 0xFF)}}},
        // Row 5 lies after row 4 in the picture, though its bank lies after the whole even bank.
        ChangeCase{"bytes of both banks listed top to bottom",
                   true,
                   [](pc::Cga& cga) {
                       cga.memory()[0x2000 + 160 + 3] = 1;
                       cga.memory()[160 + 9] = 2;
                       cga.memory()[160 + 8] = 3;
                   },
                   true,
                   {{4, 8, static_cast<std::uint8_t>(168 * 7), 3},
                    {4, 9, static_cast<std::uint8_t>(169 * 7), 2},
                    {5, 3, static_cast<std::uint8_t>((0x2000 + 163) * 7), 1}}},
        ChangeCase{"the palette chosen",
                   true,
                   [](pc::Cga& cga) { cga.set_colour_select(pc::Cga::kPaletteOne); },
                   false,
                   {}},
        ChangeCase{"the background", true, [](pc::Cga& cga) { cga.set_colour_select(0x01); }, false, {}},
        ChangeCase{"the mode",
                   true,
                   [](pc::Cga& cga) { cga.set_mode_control(kFourColours | pc::Cga::kHighResolution); },
                   false,
                   {}},
        ChangeCase{"the start address", true, [](pc::Cga& cga) { cga.set_start_address(40); }, false, {}},
        ChangeCase{"a byte written with the mode",
                   true,
                   [](pc::Cga& cga) {
                       cga.memory()[0] = flipped(cga, 0);
                       cga.set_mode_control(kFourColours | pc::Cga::kColourBurstOff);
                   },
                   false,
                   {}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return test_support::test_name(info.param.what); });

// From start address 0FD0h (byte 1FA0h) row 2 begins 16 bytes before the
// end of the even bank, so its byte 16 is the bank's first byte, and row
// 3's is the odd bank's.
TEST(VideoMemoryChanges, ARowRoundTheEndOfItsBankGoesOnAtTheBanksStart) {
    pc::Cga cga = shown_adapter();
    cga.set_start_address(0x0FD0);
    VideoMemoryChanges changes;
    changes.take(cga);
    EXPECT_EQ(changes.offset_of(2, 15), 0x1FFFu);
    EXPECT_EQ(changes.offset_of(2, 16), 0x0000u);
    EXPECT_EQ(changes.offset_of(3, 16), 0x2000u);
    cga.memory()[0x0000] = 0x11;
    cga.memory()[0x2000] = 0x22;
    ASSERT_TRUE(changes.update(cga));
    EXPECT_EQ(changes.changed_bytes(),
              (std::vector<ChangedByte>{{2, 16, 0x00, 0x11},
                                        {3, 16, static_cast<std::uint8_t>(0x2000 * 7), 0x22}}));
}

TEST(VideoMemoryChanges, AfterForgettingEveryByteIsChanged) {
    pc::Cga cga = shown_adapter();
    VideoMemoryChanges changes;
    changes.take(cga);
    changes.forget();
    EXPECT_FALSE(changes.follows(cga));
    EXPECT_FALSE(changes.update(cga));
    EXPECT_TRUE(changes.follows(cga));
}

}  // namespace
}  // namespace linetrail::host
