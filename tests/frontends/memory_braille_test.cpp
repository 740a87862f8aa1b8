// The braille picture kept up from video memory: after every update it is
// exactly the picture encode_braille() makes of the rendered screen, the
// cells said to be made again include every cell that differs from the
// last picture, and it gives way (to be made whole) where it cannot follow.
#include "host/frontends/terminal/memory_braille.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <utility>

#include "host/picture/render_monitor.h"
#include "host/program_run/program_run.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

// One dot for each pixel of the 320 by 200 mode. A braille cell holds 2 by 4 dots, so a video
// memory byte of four pixels spans two cells.
constexpr DotSize kDots{320, 200};

// The mode goes in AX whole: for a mode below 256, AH is 0, the BIOS function that sets the mode,
// and AL is the mode.
void set_mode(pc::VirtualPc& machine, std::uint16_t mode) {
    platform::Registers registers;
    registers.ax = mode;
    machine.int10(registers);
}

// AH 0x0B is the BIOS colour call, with `which` in BH and `value` in BL. A `which` of 0 sets the
// background and 1 picks the palette, so (1, 0) gives BX 0x0100.
void set_colours(pc::VirtualPc& machine, std::uint8_t which, std::uint8_t value) {
    platform::Registers registers;
    registers.ax = 0x0B00;
    registers.bx = static_cast<std::uint16_t>(which << 8 | value);
    machine.int10(registers);
}

// The picture to compare with, made from the rendered screen and not through MemoryBraille. The
// background is set before encoding, so that the encoder starts from the same one as the picture
// under test.
BrailleImage encoded(const pc::VirtualPc& machine, std::uint32_t background) {
    pc::Screen screen;
    render_monitor(machine, false, screen);
    BrailleImage image;
    image.background = background;
    encode_braille(screen, kDots, image);
    return image;
}

// Spans are half open: row 2 from 3 to 5 gives the cells (3, 2) and (4, 2). Being a set, it takes
// overlapping spans without harm.
std::set<std::pair<int, int>> cells_in(const std::vector<CellSpan>& spans) {
    std::set<std::pair<int, int>> cells;
    for (const CellSpan span : spans) {
        for (int column = span.begin; column < span.end; ++column) cells.insert({column, span.row});
    }
    return cells;
}

// Updates `image` as the terminal does: from video memory where it can,
// else made whole and remembered. Checks it against the picture made whole.
void update_and_check(const pc::VirtualPc& machine, MemoryBraille& memory, BrailleImage& image,
                      bool from_memory, const std::string& what) {
    // update() works on `image` in place, so the old cells must be copied first to tell afterwards
    // which of them changed.
    const BrailleImage before = image;
    // update() runs only when follows() agrees, and a false from either one means the picture has
    // to be made whole.
    const bool followed = memory.follows(machine, kDots, image) && memory.update(machine, kDots, image);
    EXPECT_EQ(followed, from_memory) << what;
    const BrailleImage whole = encoded(machine, before.background);
    // Remembering the new whole picture gives the next call a fresh starting point. Without it the
    // next update would be measured against the state before the change.
    if (!followed) {
        image = whole;
        memory.remember(machine, kDots, image);
        return;
    }
    // The sizes are asserted, not just expected, because the loops below index both pictures by
    // them.
    ASSERT_EQ(image.columns, whole.columns) << what;
    ASSERT_EQ(image.rows, whole.rows) << what;
    EXPECT_EQ(image.background, whole.background) << what;
    EXPECT_EQ(image.lit, whole.lit) << what;
    const std::set<std::pair<int, int>> redone = cells_in(image.redone);
    for (int row = 0; row < image.rows; ++row) {
        for (int column = 0; column < image.columns; ++column) {
            ASSERT_EQ(image.at(column, row), whole.at(column, row))
                << what << ": cell " << column << ", " << row;
            // The check goes one way: a changed cell must be among those made again, but an
            // unchanged cell may be there too.
            if (!(before.at(column, row) == whole.at(column, row))) {
                EXPECT_TRUE(redone.count({column, row})) << what << ": cell " << column << ", " << row;
            }
        }
    }
}

// The two flags differ for a change that breaks the following just once: another palette is false
// then true, while the 640 wide mode is false for both.
struct MemoryCase {
    const char* what;
    std::uint8_t start_mode;
    std::function<void(pc::VirtualPc&)> change;
    bool from_memory;   // whether the change is followed from video memory
    bool then_follows;  // whether what comes after it is, once made whole
};

class MemoryBrailleUpdates : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryBrailleUpdates, KeepThePictureEncodeBrailleMakesOfTheScreen) {
    const MemoryCase& c = GetParam();
    pc::VirtualPc::Config config;
    config.start_mode = c.start_mode;
    // 169 bytes are written, from offset 0 to 16296. The value keeps the low byte of the product:
    // offset 97 gives 679, stored as 0xA7.
    pc::VirtualPc machine(config);
    // A few lit pixels of each colour to start from.
    for (std::uint16_t at = 0; at < 0x4000; at += 97)
        machine.video_write(at, static_cast<std::uint8_t>(at * 7));
    BrailleImage image = encoded(machine, 0);
    MemoryBraille memory;
    // This has to come before the change, so that the change is what the first update finds in
    // video memory.
    memory.remember(machine, kDots, image);
    c.change(machine);
    update_and_check(machine, memory, image, c.from_memory, c.what);
    // Then a pixel of another cell, twice.
    for (int round = 0; round < 2; ++round) {
        const auto at = static_cast<std::uint16_t>(0x2000 + 80 * (round + 40) + 3);
        machine.video_write(at, static_cast<std::uint8_t>(machine.video_read(at) ^ 0x30));
        update_and_check(machine, memory, image, c.then_follows,
                         std::string(c.what) + ", then a pixel, " + std::to_string(round));
    }
}

// Flipping bits makes the byte differ whatever the starting pattern left there. In mode 4, 0x40
// touches the first of the four pixels and 0x03 the last.
std::uint8_t flipped(pc::VirtualPc& m, std::uint16_t at, std::uint8_t bits) {
    return static_cast<std::uint8_t>(m.video_read(at) ^ bits);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MemoryBrailleUpdates,
    testing::Values(
        MemoryCase{"nothing written", 4, [](pc::VirtualPc&) {}, true, true},
        MemoryCase{"a pixel of the left cell of a byte", 4,
                   [](pc::VirtualPc& m) { m.video_write(80 * 30 + 7, flipped(m, 80 * 30 + 7, 0x40)); }, true,
                   true},
        MemoryCase{"a pixel of the right cell of a byte", 4,
                   [](pc::VirtualPc& m) { m.video_write(80 * 30 + 7, flipped(m, 80 * 30 + 7, 0x03)); }, true,
                   true},
        MemoryCase{"both cells of the last byte of an odd row", 4,
                   [](pc::VirtualPc& m) {
                       m.video_write(0x2000 + 80 * 99 + 79, flipped(m, 0x2000 + 80 * 99 + 79, 0xFF));
                   },
                   true, true},
        MemoryCase{"a line across the rows of a cell, lit and unlit in turn", 4,
                   [](pc::VirtualPc& m) {
                       for (std::uint16_t y = 0; y < 200; ++y) {
                           const auto at =
                               static_cast<std::uint16_t>((y & 1) * 0x2000 + 80 * (y >> 1) + y / 3);
                           m.video_write(at, static_cast<std::uint8_t>(y % 4 == 3 ? 0 : 0x1B << (y % 2)));
                       }
                   },
                   true, true},
        MemoryCase{"a byte written back as it was", 4,
                   [](pc::VirtualPc& m) { m.video_write(5, m.video_read(5)); }, true, true},
        MemoryCase{"the background the colour of value 1", 4,
                   [](pc::VirtualPc& m) {
                       // The palette is picked first, since the colour that value 1 stands for
                       // depends on it.
                       set_colours(m, 1, 0);
                       set_colours(m, 0, 2);  // green, as value 1 of palette 0
                   },
                   false, true},
        MemoryCase{"the other palette", 4,
                   [](pc::VirtualPc& m) { set_colours(m, 1, m.cga().colour_select() & 0x20 ? 0 : 1); }, false,
                   true},
        MemoryCase{"more than half the pixels lit", 4,
                   [](pc::VirtualPc& m) {
                       // 0x55 is value 1 in all four pixels of a byte, so the whole screen is lit.
                       for (std::uint16_t at = 0; at < 0x4000; ++at) m.video_write(at, 0x55);
                   },
                   false, true},
        MemoryCase{"640 wide", 6,
                   [](pc::VirtualPc& m) { m.video_write(80 * 50 + 40, flipped(m, 80 * 50 + 40, 0x81)); },
                   false, false},
        MemoryCase{"graphics to text", 4, [](pc::VirtualPc& m) { set_mode(m, 1); }, false, false}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

TEST(MemoryBraille, FollowsTheProgramsRunFrameByFrame) {
    pc::VirtualPc::Config config;
    // A fixed time of day and a clock that stands still make the run the same each time.
    config.start_time = pc::TimeOfDay{12, 0, 37, 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    pc::VirtualPc machine(config);
    BrailleImage image;
    MemoryBraille memory;
    bool started = false;
    int followed = 0;
    ProgramRun run(machine, {}, 1500);
    // An ASSERT in update_and_check() leaves only that function, so the loop itself has to stop on
    // a fatal failure.
    for (std::uint32_t step = 5; step <= 1500 && run.run_to(step) && !testing::Test::HasFatalFailure();
         step += 5) {
        if (!started) {
            image = encoded(machine, 0);
            memory.remember(machine, kDots, image);
            started = true;
        } else {
            update_and_check(machine, memory, image, true, "step " + std::to_string(step));
            ++followed;
        }
    }
    // 1500 steps in fives make 300 stops, and the first of them only makes the picture whole. The
    // count also fails a run that ends early.
    EXPECT_EQ(followed, 299);
}

}  // namespace
}  // namespace linetrail::host
