// The bytes the program writes to a sixel terminal, replayed by a decoder of
// the test's own (sixel_replay.py, in a pseudo-terminal that answers as foot
// does): after a thousand frames of overlays, each only the pixels that
// changed, the picture they leave is exactly that of the run's last step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "child_process.h"
#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "sixel_percent.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPython = "/usr/bin/python3";
constexpr std::uint32_t kBackground = 0x204080;  // the replay's canvas before anything is drawn

TEST(SixelStream, AThousandFramesOfOverlaysLeaveTheLastStepsPicture) {
    const ScratchDirectory files;
    const std::string replayed = files.file("replayed.png");
    // 24 seconds at 300 steps a second: more than 1400 frames at 60 a second,
    // 1000 of them even on a busy machine. 40x12 cells of 10x22 pixels hold
    // the picture once, with a line under it.
    const int steps = 7200;
    const RunResult run = run_to_end(
        {kPython, LINETRAIL_SIXEL_REPLAY, replayed, "40", "12", "400", "264", LINETRAIL_BINARY,
         "--display=terminal", "--clock=00:00:37", "--speed=300", "--stop-after=" + std::to_string(steps)},
        without_a_desktop(), 3min);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    std::istringstream said(run.out);
    int frames = 0, status = -1;
    long bytes = 0;
    said >> frames >> status >> bytes;
    EXPECT_EQ(status, 0) << run.out;
    EXPECT_GE(frames, 1000) << "bytes: " << bytes;

    std::string problem;
    const auto canvas = read_png(replayed, &problem);
    ASSERT_TRUE(canvas) << problem;
    auto picture = part_not(*canvas, kBackground);
    ASSERT_TRUE(picture) << "nothing was drawn";
    undo_percent_rounding(*picture);

    const std::string snapshot = files.file("snapshot.png");
    const RunResult last = run_linetrail({"--display=none", "--clock=00:00:37",
                                          "--stop-after=" + std::to_string(steps), "--snapshot=" + snapshot});
    ASSERT_EQ(last.exit_status, 0) << last.err;
    const auto expected = read_png(snapshot, &problem);
    ASSERT_TRUE(expected) << problem;
    EXPECT_EQ(describe_difference(*picture, *expected), "");
}

}  // namespace
}  // namespace linetrail::test_support
