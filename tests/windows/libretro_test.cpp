// The libretro core built for Windows, linetrail_libretro.dll, loaded with
// LoadLibrary by the tests' own front end built for Windows too, under
// Wine: its frames are the program's snapshots of the same steps, a state
// it saves goes on in a DLL loaded afresh, and its states and the Linux
// core's are one and the same, so a state saved in RetroArch on one system
// loads on the other.
#include <gtest/gtest.h>

#include <fstream>

#include "file_contents.h"
#include "frame_file.h"
#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "test_name.h"
#include "wine_run.h"

namespace linetrail::test_support {
namespace {

Picture snapshot(const ScratchDirectory& folder, const std::string& run, int steps) {
    const std::string file = folder.file("snapshot.png");
    const RunResult result = run_linetrail({"--display=none", "--clock=00:00:" + run,
                                            "--stop-after=" + std::to_string(steps), "--snapshot=" + file});
    EXPECT_TRUE(result.finished && result.exit_status == 0) << result.err;
    std::string problem;
    const auto picture = read_png(file, &problem);
    EXPECT_TRUE(picture) << problem;
    return picture.value_or(Picture{});
}

// The Windows front end with the DLL: RUN, STATE ("-": none), FRAMES, OUT
// and, when given, where to save the state after them.
RunResult run_windows_core(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"wine", LINETRAIL_WINDOWS_FRESH_CORE, LINETRAIL_WINDOWS_LIBRETRO_CORE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_to_end(words, wine_options(), std::chrono::minutes(3));
}

RunResult run_linux_core(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{LINETRAIL_FRESH_CORE, LINETRAIL_LIBRETRO_CORE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_to_end(words, {}, std::chrono::minutes(2));
}

struct FrameCase {
    const char* what;
    const char* run;
    int frames;
};

class WindowsCoreFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(WindowsCoreFrame, IsTheProgramsSnapshotOfTheSameStep) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    const FrameCase& c = GetParam();
    const ScratchDirectory folder;
    const RunResult run = run_windows_core({c.run, "-", std::to_string(c.frames), folder.file("frame")});
    ASSERT_TRUE(run.finished && run.exit_status == 0) << run.err;
    EXPECT_EQ(
        describe_difference(read_frame_file(folder.file("frame")), snapshot(folder, c.run, 5 * c.frames)),
        "");
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowsCoreFrame,
                         testing::Values(FrameCase{"run 00 frame 1", "00", 1},
                                         FrameCase{"run 37 frame 200", "37", 200},
                                         FrameCase{"run 59 frame 601", "59", 601}),
                         [](const auto& info) { return test_name(info.param.what); });

TEST(WindowsCoreState, SavedAtFrame150GoesOnInADllLoadedAfreshAndInTheLinuxCore) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    const ScratchDirectory folder;
    // Saved by the DLL after 150 frames; the DLL loaded again with another
    // run, given the state and 50 frames: frame 200 of run 37.
    const RunResult saved =
        run_windows_core({"37", "-", "150", folder.file("frame150"), folder.file("windows.state")});
    ASSERT_TRUE(saved.finished && saved.exit_status == 0) << saved.err;
    const RunResult restored =
        run_windows_core({"00", folder.file("windows.state"), "50", folder.file("windows")});
    ASSERT_TRUE(restored.finished && restored.exit_status == 0) << restored.err;
    const Picture expected = snapshot(folder, "37", 1000);
    EXPECT_EQ(describe_difference(read_frame_file(folder.file("windows")), expected), "");

    // The same state from the Linux core, byte for byte, and each core goes
    // on from the other's.
    const RunResult linux_saved =
        run_linux_core({"37", "-", "150", folder.file("linux150"), folder.file("linux.state")});
    ASSERT_TRUE(linux_saved.finished && linux_saved.exit_status == 0) << linux_saved.err;
    EXPECT_EQ(read_bytes(folder.file("windows.state")), read_bytes(folder.file("linux.state")));
    const RunResult on_linux =
        run_linux_core({"00", folder.file("windows.state"), "50", folder.file("on-linux")});
    ASSERT_TRUE(on_linux.finished && on_linux.exit_status == 0) << on_linux.err;
    EXPECT_EQ(describe_difference(read_frame_file(folder.file("on-linux")), expected), "");
    const RunResult on_windows =
        run_windows_core({"00", folder.file("linux.state"), "50", folder.file("on-windows")});
    ASSERT_TRUE(on_windows.finished && on_windows.exit_status == 0) << on_windows.err;
    EXPECT_EQ(describe_difference(read_frame_file(folder.file("on-windows")), expected), "");
}

TEST(WindowsCoreState, ADamagedStateIsRefused) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    const ScratchDirectory folder;
    const RunResult saved = run_windows_core({"37", "-", "10", folder.file("frame"), folder.file("state")});
    ASSERT_TRUE(saved.finished && saved.exit_status == 0) << saved.err;
    std::vector<std::uint8_t> state = read_bytes(folder.file("state"));
    ASSERT_FALSE(state.empty());
    state[state.size() / 2] ^= 0x01;
    std::ofstream(folder.file("damaged"), std::ios::binary)
        .write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
    const RunResult refused = run_windows_core({"37", folder.file("damaged"), "1", folder.file("after")});
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_NE(refused.err.find("the core refused the state"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace linetrail::test_support
