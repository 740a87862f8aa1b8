// A stop signal that comes while the run puts its files in place: the files
// finish where they can, and when one stays blocked (a FIFO whose reader
// stopped reading) the process ends a moment later naming only the outputs
// not yet written, never one already in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "file_contents.h"
#include "linetrail_binary.h"
#include "scratch_directory.h"
#include "wait_until.h"

namespace linetrail::host {
namespace {

using test_support::ScratchDirectory;
using test_support::start_linetrail;
using test_support::wait_until;

// What process `pid` is blocked in, as the kernel names it.
std::string waiting_in(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
    std::string name;
    std::getline(in, name);
    return name;
}

TEST(FinalWrites, AStopSignalWhileOneIsBlockedNamesOnlyTheOutputsNotWritten) {
    ScratchDirectory scratch;
    const std::string fifo = scratch.file("shot.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader that never reads, its pipe as small as the kernel makes one,
    // so the snapshot's write blocks once a page of it is in.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    // The trace goes in place before the snapshot, the video memory after it.
    const auto child = start_linetrail({"--display=none", "--clock=12:00:37", "--stop-after=200",
                                        "--trace=" + scratch.file("t.txt"), "--snapshot-scale=8",
                                        "--snapshot=" + fifo, "--vram=" + scratch.file("v.bin")});
    ASSERT_TRUE(wait_until(
        [&] {
            return std::filesystem::exists(scratch.file("t.txt")) &&
                   waiting_in(child->pid()).find("pipe_write") != std::string::npos;
        },
        std::chrono::seconds(120)))
        << child->errors();
    child->send_signal(SIGTERM);
    const std::optional<int> status = child->wait_for(std::chrono::seconds(60));
    ::close(reader);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 128 + SIGTERM);
    EXPECT_EQ(child->errors(),
              "linetrail: ended by a signal before the run could finish; not written: --snapshot, --vram\n");
    EXPECT_TRUE(std::filesystem::exists(scratch.file("t.txt")));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("v.bin")));
}

}  // namespace
}  // namespace linetrail::host
