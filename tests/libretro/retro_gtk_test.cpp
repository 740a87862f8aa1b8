// The core in GNOME Games' libretro library, retro-gtk, driven from Python
// through its GObject bindings (tests/libretro/retro-gtk-frames): its frame
// 200 is the program's snapshot after 1000 steps, and a state it saves and
// loads back goes on to the same frame, and loads in our own front end too.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "loaded_core.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::test_support {
namespace {

constexpr int kSkipped = 77;

Picture picture(const std::string& path) {
    std::string problem;
    const auto read = read_png(path, &problem);
    EXPECT_TRUE(read) << problem;
    return read.value_or(Picture{});
}

TEST(RetroGtk, FrameTwoHundredAndAStateSavedAtFrame150AreTheProgramsSnapshot) {
    const ScratchDirectory folder;
    const RunResult run = run_to_end({LINETRAIL_RETRO_GTK_FRAMES, LINETRAIL_LIBRETRO_CORE, "37", "200",
                                      folder.file("frame.png"), "150", folder.file("state")},
                                     {}, std::chrono::minutes(3));
    ASSERT_TRUE(run.finished) << "still running after 3 minutes";
    if (run.exit_status == kSkipped) GTEST_SKIP() << run.err;
    ASSERT_EQ(run.exit_status, 0) << run.err;

    const std::string expected_file = folder.file("snapshot.png");
    const RunResult program = run_linetrail(
        {"--display=none", "--clock=00:00:37", "--stop-after=1000", "--snapshot=" + expected_file});
    ASSERT_TRUE(program.finished && program.exit_status == 0) << program.err;
    const Picture expected = picture(expected_file);
    EXPECT_EQ(describe_difference(picture(folder.file("frame.png")), expected), "");
    EXPECT_EQ(describe_difference(picture(folder.file("frame-again.png")), expected), "")
        << "after the state saved at frame 150 was loaded back";

    // The state retro-gtk wrote is the core's own, as any front end saves it.
    LoadedCore core(LINETRAIL_LIBRETRO_CORE, {"00", "300"});
    ASSERT_TRUE(core.unserialize(read_bytes(folder.file("state"))));
    core.run_frames(50);
    EXPECT_EQ(describe_difference(core.frame(), expected), "");
}

}  // namespace
}  // namespace linetrail::test_support
