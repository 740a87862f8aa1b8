// A frame decoded from video memory, looked up through its palette, is the
// adapter's own picture; after writes only the rows written are said to
// have changed, and a new palette or mode makes the frame again whole.
#include "host/picture/video_memory_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pc/screen_render.h"
#include "pc/virtual_pc.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

constexpr std::uint8_t kFourColours = pc::Cga::kGraphics | pc::Cga::kVideoOn;

void expect_the_adapters_picture(const IndexedFrame& frame, const pc::Cga& cga) {
    pc::Screen rendered;
    pc::render_cga(cga, rendered);
    ASSERT_EQ(frame.width, rendered.width);
    ASSERT_EQ(frame.height, rendered.height);
    ASSERT_EQ(frame.values.size(), rendered.pixels.size());
    for (std::size_t at = 0; at < frame.values.size(); ++at) {
        ASSERT_LT(frame.values[at], frame.palette.count) << "pixel " << at;
        ASSERT_EQ(frame.palette.colours[frame.values[at]], rendered.pixels[at]) << "pixel " << at;
    }
}

struct FrameCase {
    const char* what;
    std::uint8_t mode_control;
    std::function<void(pc::Cga&)> change;
    RowSpan changed;
};

class VideoMemoryFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(VideoMemoryFrames, AreTheAdaptersPictureAndTellTheRowsWritten) {
    const FrameCase& c = GetParam();
    pc::Cga cga;
    cga.set_mode_control(c.mode_control);
    cga.set_colour_select(0x02);
    cga.set_start_address(0x0FD0);  // rows that wrap round the end of their bank too
    for (std::size_t at = 0; at < cga.memory().size(); ++at)
        cga.memory()[at] = static_cast<std::uint8_t>(at * 13);
    VideoMemoryFrame frames;
    ASSERT_TRUE(frames.update(cga));
    EXPECT_EQ(frames.frame().changed, (RowSpan{0, 200}));
    expect_the_adapters_picture(frames.frame(), cga);
    c.change(cga);
    ASSERT_TRUE(frames.update(cga));
    EXPECT_EQ(frames.frame().changed, c.changed);
    expect_the_adapters_picture(frames.frame(), cga);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, VideoMemoryFrames,
    testing::Values(
        FrameCase{"nothing written", kFourColours, [](pc::Cga&) {}, {}},
        // From byte 1FA0h, byte 0 of the even bank is row 2's byte 16 and
        // 2000h + 80 of the odd bank row 5's byte 16.
        FrameCase{"two rows round the banks' ends",
                  kFourColours,
                  [](pc::Cga& cga) {
                      cga.memory()[0x0000] ^= 0x5A;
                      cga.memory()[0x2000 + 80] ^= 0x81;
                  },
                  {2, 6}},
        // Row 100 begins at (1FA0h + 50 * 80) mod 2000h = 3904.
        FrameCase{"one byte at 640 wide",
                  kFourColours | pc::Cga::kHighResolution,
                  [](pc::Cga& cga) { cga.memory()[3904 + 3] ^= 0xF0; },
                  {100, 101}},
        FrameCase{"the palette", kFourColours, [](pc::Cga& cga) { cga.set_colour_select(0x25); }, {0, 200}},
        FrameCase{"the mode",
                  kFourColours,
                  [](pc::Cga& cga) { cga.set_mode_control(kFourColours | pc::Cga::kHighResolution); },
                  {0, 200}},
        FrameCase{
            "the start address", kFourColours, [](pc::Cga& cga) { cga.set_start_address(0); }, {0, 200}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return test_support::test_name(info.param.what); });

TEST(VideoMemoryFrame, ThereIsNoneOfTextOrOfVideoTurnedOff) {
    pc::Cga cga;
    cga.set_mode_control(pc::Cga::kVideoOn | pc::Cga::kEightyColumns);
    VideoMemoryFrame frames;
    EXPECT_FALSE(frames.update(cga));
    cga.set_mode_control(pc::Cga::kGraphics);
    EXPECT_FALSE(frames.update(cga));
    // Back in a graphics mode the frame is made whole.
    cga.set_mode_control(kFourColours);
    ASSERT_TRUE(frames.update(cga));
    EXPECT_EQ(frames.frame().changed, (RowSpan{0, 200}));
}

}  // namespace
}  // namespace linetrail::host
