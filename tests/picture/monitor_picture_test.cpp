// The picture a front end keeps from frame to frame: after every update it
// is exactly what render_monitor() draws, and the rows said to have changed
// are exactly those where a whole new picture differs from the last one.
#include "host/picture/monitor_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/picture/render_monitor.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

// With a mode below 0x100 the high byte of ax is 0, the BIOS function that sets the video mode.
void set_mode(pc::VirtualPc& machine, std::uint16_t mode) {
    platform::Registers registers;
    registers.ax = mode;
    machine.int10(registers);
}

// Where a pixel that changed lies in none of `areas`, or an area outside
// the picture; empty when neither.
std::string uncovered_change(const std::vector<PictureRect>& areas, const pc::Screen& before,
                             const pc::Screen& after) {
    for (const PictureRect& area : areas) {
        // Areas are half open: one at x 316 and 4 wide just fits a picture 320 wide. An empty area
        // counts as a fault too, so an update has to leave such areas out.
        if (area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0 ||
            area.x + area.width > after.width || area.y + area.height > after.height) {
            return "area " + std::to_string(area.x) + "," + std::to_string(area.y) + " outside the picture";
        }
    }
    // After a change of size every pixel counts as changed. Testing `resized` first also keeps
    // before.at() from being asked for a place the old picture may not have.
    const bool resized = after.width != before.width || after.height != before.height;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            if (!resized && after.at(x, y) == before.at(x, y)) continue;
            const bool covered = std::any_of(areas.begin(), areas.end(), [&](const PictureRect& area) {
                return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            });
            if (!covered) return "pixel " + std::to_string(x) + "," + std::to_string(y) + " in no area";
        }
    }
    return "";
}

// `change` is run three times on the same machine, so a case meant to alter the picture each round
// works from what is there now instead of writing a fixed value.
struct UpdateCase {
    const char* what;
    std::uint8_t start_mode;
    std::function<void(pc::VirtualPc&)> change;
};

class MonitorPictureUpdates : public testing::TestWithParam<UpdateCase> {};

// Each round compares the kept picture with one rendered afresh, then works out the changed rows
// from the two whole pictures, so the expected answer owes nothing to the picture's own
// bookkeeping.
TEST_P(MonitorPictureUpdates, KeepTheMonitorsPictureAndTellTheRowsThatChanged) {
    const UpdateCase& c = GetParam();
    pc::VirtualPc::Config config;
    config.start_mode = c.start_mode;
    pc::VirtualPc machine(config);
    MonitorPicture picture;
    // The first update has no earlier picture to compare with, so it reports a new size, all rows
    // as one span and the whole picture as one area.
    picture.update(machine, false);
    EXPECT_TRUE(picture.size_changed());
    pc::Screen before;
    render_monitor(machine, false, before);
    EXPECT_EQ(picture.screen().pixels, before.pixels);
    ASSERT_EQ(picture.changed_rows(), (std::vector<RowSpan>{{0, before.height}}));
    EXPECT_EQ(picture.changed_areas(), (std::vector<PictureRect>{{0, 0, before.width, before.height}}));

    for (int round = 0; round < 3; ++round) {
        c.change(machine);
        picture.update(machine, false);
        pc::Screen after;
        render_monitor(machine, false, after);
        // A wrong size ends the test here, before the pixels and areas are compared.
        ASSERT_EQ(picture.screen().width, after.width) << c.what;
        ASSERT_EQ(picture.screen().height, after.height) << c.what;
        EXPECT_EQ(picture.screen().pixels, after.pixels) << c.what << ", round " << round;
        std::vector<RowSpan> expected;
        if (after.width != before.width || after.height != before.height) {
            EXPECT_TRUE(picture.size_changed());
            expected.push_back({0, after.height});
        } else {
            EXPECT_FALSE(picture.size_changed());
            // Rows are matched exactly, whereas the areas below need only hold each changed pixel
            // and may take in unchanged ones. When nothing changed, `expected` stays empty.
            for_each_changed_run(after, before, [&](int begin, int end) {
                expected.push_back({begin, end});
            });
        }
        EXPECT_EQ(picture.changed_rows(), expected) << c.what << ", round " << round;
        EXPECT_EQ(uncovered_change(picture.changed_areas(), before, after), "")
            << c.what << ", round " << round;
        // The next round's changes are measured from this picture, just as the kept picture
        // measures them from its last update.
        before = after;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MonitorPictureUpdates,
    testing::Values(
        UpdateCase{"nothing written", 4, [](pc::VirtualPc&) {}},
        UpdateCase{"an even row written", 4,
                   [](pc::VirtualPc& m) {
                       // Even rows lie in the first bank, 80 bytes each, so this is row 60, pixels
                       // 28 to 31. Adding 0x55 alters the byte every round, even when the sum
                       // wraps past 255.
                       m.video_write(80 * 30 + 7,
                                     static_cast<std::uint8_t>(m.video_read(80 * 30 + 7) + 0x55));
                   }},
        UpdateCase{"an odd row and the one after it", 4,
                   [](pc::VirtualPc& m) {
                       m.video_write(0x2000 + 80 * 99 + 79,
                                     static_cast<std::uint8_t>(m.video_read(0x2000 + 80 * 99 + 79) ^ 0xFF));
                       m.video_write(80 * 100 + 1,
                                     static_cast<std::uint8_t>(m.video_read(80 * 100 + 1) ^ 0x0F));
                   }},
        UpdateCase{
            "two far pieces of one row and a word's last byte", 4,
            [](pc::VirtualPc& m) {
                // At two bits a pixel, 0x30 in byte 2 flips pixel 9 of row 120 alone, and 0x03 in
                // byte 77 flips pixel 311, far along the same row. A second exclusive or puts the
                // old value back, so every round is a change.
                m.video_write(80 * 60 + 2, static_cast<std::uint8_t>(m.video_read(80 * 60 + 2) ^ 0x30));
                m.video_write(80 * 60 + 77, static_cast<std::uint8_t>(m.video_read(80 * 60 + 77) ^ 0x03));
                // The bank at 0x2000 holds the odd rows: this is row 121. Byte 15 ends the row's
                // second group of eight, and 0xC0 flips its first pixel, number 60.
                m.video_write(0x2000 + 80 * 60 + 15,
                              static_cast<std::uint8_t>(m.video_read(0x2000 + 80 * 60 + 15) ^ 0xC0));
            }},
        UpdateCase{"a byte written back as it was", 4,
                   [](pc::VirtualPc& m) { m.video_write(5, m.video_read(5)); }},
        UpdateCase{"the palette changes", 4,
                   [](pc::VirtualPc& m) {
                       // 0xE4 is 11 10 01 00 in bits, one pixel of each colour number, so the new
                       // palette has something to show on. After the first round only the palette
                       // changes, not the memory.
                       m.video_write(80 * 10, 0xE4);
                       platform::Registers registers;
                       registers.ax = 0x0B00;
                       // A 1 in bh selects the palette by the low bit of bl. Bit 0x20 tells which
                       // one is in use, and choosing the other makes each round a switch.
                       registers.bx =
                           static_cast<std::uint16_t>(0x0100 | (m.cga().colour_select() & 0x20 ? 0 : 1));
                       m.int10(registers);
                   }},
        UpdateCase{"the background changes", 4,
                   [](pc::VirtualPc& m) {
                       platform::Registers registers;
                       registers.ax = 0x0B00;
                       // With bh at 0 the call sets the background. The mask keeps the number
                       // within 0 to 15, so 15 is followed by 0 and bh is never touched.
                       registers.bx = static_cast<std::uint16_t>((m.cga().colour_select() + 1) & 0x0F);
                       m.int10(registers);
                   }},
        UpdateCase{"640 wide, then a row", 6,
                   [](pc::VirtualPc& m) {
                       // Mode 6 has one bit a pixel, so 0x81 flips the two ends of byte 40, pixels
                       // 320 and 327 of row 100.
                       m.video_write(80 * 50 + 40,
                                     static_cast<std::uint8_t>(m.video_read(80 * 50 + 40) ^ 0x81));
                   }},
        UpdateCase{"graphics to text and back", 4,
                   [](pc::VirtualPc& m) { set_mode(m, m.video_mode() == 4 ? 3 : 4); }},
        UpdateCase{"text: a character written", 3,
                   [](pc::VirtualPc& m) {
                       // Text rows take 160 bytes, a character and its attribute for each column.
                       // Offset 10 is the character in column 5 of row 2; a space, 0x20, would
                       // become 0x61 and then a space again.
                       m.video_write(160 * 2 + 10,
                                     static_cast<std::uint8_t>(m.video_read(160 * 2 + 10) ^ 0x41));
                   }},
        UpdateCase{"monochrome", 7, [](pc::VirtualPc&) {}}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
