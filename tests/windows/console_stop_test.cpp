// Ctrl+C at the console of a headless run under Wine powers the machine off
// as SIGINT does on Linux: the files are written, whole, with the screen of
// the step the run had reached, and the status is 130. The console is a
// pseudo-terminal's (script), the one kind Wine passes Ctrl+C through.
#include <gtest/gtest.h>

#include <algorithm>

#include "file_contents.h"
#include "gif_frames.h"
#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "wine_run.h"

#ifndef LINETRAIL_CONSOLE_STOP
#error "the test target defines LINETRAIL_CONSOLE_STOP as the path of the console-stop program"
#endif

namespace linetrail::test_support {
namespace {

std::string shell_quoted(const std::string& word) {
    return "'" + word + "'";
}

// The path as Windows programs under Wine name it.
std::string windows_path(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

TEST(WindowsConsole, CtrlCWritesTheFilesOfTheStepReachedAndEndsWith130) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    ScratchDirectory scratch;
    // Paced and recording every step, the run fills its recording's first
    // buffer in a second or so: the temporary beside the recording, with
    // something in it, says the run is under way.
    const std::vector<std::string> run{LINETRAIL_WINDOWS_BINARY,
                                       "--display=none",
                                       "--clock=12:00:00",
                                       "--speed=300",
                                       "--record-every=1",
                                       "--record=" + scratch.file("run.gif"),
                                       "--vram=" + scratch.file("run.vram"),
                                       "--snapshot=" + scratch.file("run.png")};
    std::string command = "wine " + shell_quoted(LINETRAIL_CONSOLE_STOP) + " " +
                          shell_quoted(windows_path(scratch.file(".linetrail-*"))) + " " +
                          shell_quoted(scratch.file("report"));
    for (const std::string& word : run) command += " " + shell_quoted(word);
    const RunResult stopped =
        run_to_end({"script", "-qec", command, "/dev/null"}, wine_options(), std::chrono::minutes(5));
    ASSERT_TRUE(stopped.finished) << "still running after five minutes";
    ASSERT_EQ(without_carriage_returns(read_file(scratch.file("report"))), "status 130\n") << stopped.out;

    // The recording is whole, a frame a step, the last the screen of its
    // last step.
    int frames = 0;
    GifFrame last;
    ASSERT_TRUE(visit_gif_frames(scratch.file("run.gif"), [&](int, const GifFrame& frame) {
        ++frames;
        last = frame;
        return true;
    })) << "the recording is not whole";
    ASSERT_GT(frames, 0);
    const auto linux_step = [&](int step, const std::string& name) {
        const RunResult run = run_linetrail(
            {"--display=none", "--clock=12:00:00", "--stop-after=" + std::to_string(step),
             "--vram=" + scratch.file(name + ".vram"), "--snapshot=" + scratch.file(name + ".png")});
        EXPECT_EQ(run.exit_status, 0) << run.err;
    };
    linux_step(frames, "recorded");
    std::string problem;
    const auto recorded = read_png(scratch.file("recorded.png"), &problem);
    ASSERT_TRUE(recorded) << problem;
    EXPECT_TRUE(last.pixels == recorded->pixels) << "the last frame is not the screen of step " << frames;

    // The video memory and the snapshot are of the step the run was stopped
    // at: that last step, or the one after it, whose frame a stopped run
    // does not get to record.
    linux_step(frames + 1, "next");
    const auto memory = read_bytes(scratch.file("run.vram"));
    const bool at_last = memory == read_bytes(scratch.file("recorded.vram"));
    const bool at_next = memory == read_bytes(scratch.file("next.vram"));
    ASSERT_TRUE(at_last || at_next) << "the video memory of neither step " << frames << " nor the next";
    const auto picture = read_png(scratch.file("run.png"), &problem);
    ASSERT_TRUE(picture) << problem;
    const auto expected = read_png(scratch.file(at_last ? "recorded.png" : "next.png"), &problem);
    ASSERT_TRUE(expected) << problem;
    EXPECT_EQ(describe_difference(*picture, *expected), "") << "not the screen its video memory holds";
    // Nothing half-written is left beside them.
    EXPECT_EQ(scratch.names(),
              (std::vector<std::string>{"next.png", "next.vram", "recorded.png", "recorded.vram", "report",
                                        "run.gif", "run.png", "run.vram"}));
}

}  // namespace
}  // namespace linetrail::test_support
