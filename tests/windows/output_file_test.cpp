// Output files on Windows: a file is replaced whole and nothing else is
// left in its folder, a name in any script works, the NUL device is written
// directly, and a file that cannot be written is refused before the run.
#include <gtest/gtest.h>

#include <fstream>

#include "file_contents.h"
#include "scratch_directory.h"
#include "wine_run.h"

namespace linetrail::test_support {
namespace {

// Short, and with no output file named: each test adds its own, so the folder's listing afterwards
// shows just what that option produced.
const std::vector<std::string> kShortRun{"--display=none", "--clock=12:00:05", "--stop-after=200"};

std::vector<std::string> short_run_with(const std::string& option) {
    std::vector<std::string> options = kShortRun;
    options.push_back(option);
    return options;
}

TEST(WindowsOutputFile, ReplacesAnOldFileWholeAndLeavesNothingBeside) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    ScratchDirectory scratch;
    // The stream is a temporary, closed at the end of this statement, so the old text is on disk
    // and the file is free before the program starts.
    std::ofstream(scratch.file("video.bin")) << "an older, shorter file";
    const RunResult run = run_windows_linetrail(short_run_with("--vram=" + scratch.file("video.bin")));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // The exact size shows the old 22 bytes are gone: appending to them would have given 16406.
    EXPECT_EQ(read_bytes(scratch.file("video.bin")).size(), 16384u);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"video.bin"});
}

TEST(WindowsOutputFile, TakesANameWithAccentsAndOtherScripts) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    ScratchDirectory scratch;
    const std::string name = "vidéo-видео-映像.bin";
    const RunResult run = run_windows_linetrail(short_run_with("--vram=" + scratch.file(name)));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // Listing the folder proves the name arrived unaltered; a name mangled on its way through the
    // command line would show up here as a different one.
    EXPECT_EQ(scratch.names(), std::vector<std::string>{name});
    EXPECT_EQ(read_bytes(scratch.file(name)).size(), 16384u);
}

TEST(WindowsOutputFile, WritesTheNulDeviceDirectly) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    const RunResult run = run_windows_linetrail(short_run_with("--vram=NUL"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

TEST(WindowsOutputFile, RefusesAFolderAsTheFileBeforeTheRun) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    ScratchDirectory scratch;
    // The scratch folder itself is the output path, so it exists but cannot be replaced by a file.
    const RunResult run = run_windows_linetrail(short_run_with("--snapshot=" + scratch.path().string()));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("is a directory"), std::string::npos) << run.err;
    EXPECT_TRUE(scratch.names().empty());
}

TEST(WindowsOutputFile, RefusesTwoOutputsInOneFile) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    ScratchDirectory scratch;
    std::vector<std::string> options = short_run_with("--vram=" + scratch.file("same"));
    // The names differ only in case. Windows takes them for one file, though a Linux file system
    // under Wine could hold both, so comparing the spelling exactly would miss the clash.
    options.push_back("--snapshot=" + scratch.file("SAME"));
    const RunResult run = run_windows_linetrail(options);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("is the same file as --snapshot's"), std::string::npos) << run.err;
    // An empty folder shows that the refusal left neither output nor a temporary behind.
    EXPECT_TRUE(scratch.names().empty());
}

}  // namespace
}  // namespace linetrail::test_support
