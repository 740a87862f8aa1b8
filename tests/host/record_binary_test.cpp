// --record and the progress line as a user meets them: refusals, failures to
// write, and no progress line when standard error is no terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_contents.h"
#include "linetrail_binary.h"
#include "scratch_directory.h"
#include "wait_until.h"

namespace linetrail::host {
namespace {

using test_support::read_bytes;
using test_support::run_linetrail;
using test_support::ScratchDirectory;
using test_support::start_linetrail;
using test_support::wait_until;

// The most bytes in any file process `pid` has open in `folder`, named or
// not: the recording's temporary grows only once frames are in it.
std::uintmax_t bytes_open_in(pid_t pid, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::uintmax_t most = 0;
    std::error_code ignored;
    const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : fs::directory_iterator(descriptors, ignored)) {
        const std::string target = fs::read_symlink(entry.path(), ignored).string();
        if (target.rfind(fs::weakly_canonical(folder).string() + "/", 0) != 0) continue;
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) == 0) most = std::max<std::uintmax_t>(most, status.st_size);
    }
    return most;
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;  // "@" stands for the scratch directory
    std::string message;
};

class RecordRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(RecordRefusals, GetOneLineAndStatusTwoBeforeAnythingRuns) {
    const RefusalCase& c = GetParam();
    ScratchDirectory scratch;
    std::vector<std::string> arguments{"--display=none", "--stop-after=600",
                                       "--snapshot=" + scratch.file("s.png")};
    const auto in_scratch = [&scratch](std::string text) {
        for (auto at = text.find('@'); at != std::string::npos; at = text.find('@'))
            text.replace(at, 1, scratch.file(""));
        return text;
    };
    for (const std::string& argument : c.arguments) arguments.push_back(in_scratch(argument));
    const std::string message = in_scratch(c.message);
    const auto run = run_linetrail(arguments);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, message + "\n");
    EXPECT_TRUE(scratch.names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Record, RecordRefusals,
    testing::Values(
        RefusalCase{"NotAGifName",
                    {"--record=@run.png"},
                    "linetrail: --record: expected a file name ending in .gif or .webp, got '@run.png'"},
        RefusalCase{"AWebpNameInCapitals",
                    {"--record=@run.WEBP"},
                    "linetrail: --record: expected a file name ending in .gif or .webp, got "
                    "'@run.WEBP'"},
        RefusalCase{"AWebpInNoSuchFolder",
                    {"--record=@missing/run.webp"},
                    "linetrail: --record: no directory '@missing' for '@missing/run.webp'"},
        RefusalCase{"EveryZero",
                    {"--record=@run.gif", "--record-every=0"},
                    "linetrail: --record-every: expected a number of steps from 1, got '0'"},
        RefusalCase{"ScaleZero",
                    {"--record=@run.gif", "--record-scale=0"},
                    "linetrail: --record-scale: expected a whole number from 1 to 16, got '0'"},
        RefusalCase{"ScaleAbove16",
                    {"--record=@run.gif", "--record-scale=17"},
                    "linetrail: --record-scale: expected a whole number from 1 to 16, got '17'"},
        RefusalCase{"NoSuchFolder",
                    {"--record=@missing/run.gif"},
                    "linetrail: --record: no directory '@missing' for '@missing/run.gif'"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(Record, ARunEndedBeforeTheFirstFrameWritesNoGifAndExitsOne) {
    ScratchDirectory scratch;
    const auto run =
        run_linetrail({"--display=none", "--clock=12:00:37", "--stop-after=5",
                       "--record=" + scratch.file("run.gif"), "--snapshot=" + scratch.file("s.png")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err,
              "linetrail: --record: the run ended before its first frame (step 6); nothing written\n");
    // The other files are still written.
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"s.png"});
}

TEST(Record, AFileThatCannotBeWrittenAtTheEndGivesOneLineExitOneAndNoPartialFile) {
    ScratchDirectory scratch;
    const std::string gif = scratch.file("run.gif");
    // Five paced seconds of running: long enough to put a folder where the
    // file goes, even when a busy machine is slow to get back to this test.
    const auto child = start_linetrail(
        {"--display=none", "--clock=12:00:37", "--speed=300", "--stop-after=1500", "--record=" + gif});
    // The session catches stop signals once its checks have passed.
    ASSERT_TRUE(child->wait_until_catching(SIGTERM, std::chrono::seconds(60))) << child->errors();
    std::filesystem::create_directory(gif);
    const std::optional<int> status = child->wait_for(std::chrono::seconds(60));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 1);
    const std::string errors = child->errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("linetrail: --record: cannot write '" + gif + "'", 0), 0u) << errors;
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"run.gif"});
    EXPECT_TRUE(std::filesystem::is_empty(gif));
}

TEST(Record, AStopSignalStillLeavesTheRecording) {
    ScratchDirectory scratch;
    const auto child =
        start_linetrail({"--display=none", "--clock=12:00:37", "--record=" + scratch.file("run.gif")});
    ASSERT_TRUE(child->wait_until_catching(SIGTERM, std::chrono::seconds(60))) << child->errors();
    // Bytes in the temporary: frames have been made, so there is a recording to keep.
    ASSERT_TRUE(wait_until([&] { return bytes_open_in(child->pid(), scratch.path()) > 0; },
                           std::chrono::seconds(120)))
        << child->errors();
    child->send_signal(SIGTERM);
    const std::optional<int> status = child->wait_for(std::chrono::seconds(60));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 128 + SIGTERM) << child->errors();
    const auto bytes = read_bytes(scratch.file("run.gif"));
    ASSERT_GE(bytes.size(), 6u) << child->errors();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    EXPECT_EQ(bytes.back(), ';');  // the trailer: a whole file
}

TEST(Record, AStopSignalKeepsEveryOutputOfALargeRecordingOfEveryStep) {
    ScratchDirectory scratch;
    // The largest frames, one a step: the signal is acted on after the frame
    // being made, which costs what changed, well inside the grace.
    const auto child =
        start_linetrail({"--display=none", "--clock=12:00:37", "--record-every=1", "--record-scale=16",
                         "--record=" + scratch.file("run.gif"), "--vram=" + scratch.file("v.bin")});
    ASSERT_TRUE(child->wait_until_catching(SIGTERM, std::chrono::seconds(60))) << child->errors();
    ASSERT_TRUE(wait_until([&] { return bytes_open_in(child->pid(), scratch.path()) > 0; },
                           std::chrono::seconds(120)))
        << child->errors();
    child->send_signal(SIGTERM);
    const std::optional<int> status = child->wait_for(std::chrono::seconds(60));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 128 + SIGTERM) << child->errors();
    EXPECT_EQ(child->errors(), "");
    EXPECT_EQ(read_bytes(scratch.file("v.bin")).size(), 16384u);
    const auto bytes = read_bytes(scratch.file("run.gif"));
    ASSERT_GE(bytes.size(), 6u) << child->errors();
    EXPECT_EQ(bytes.back(), ';');
}

// The processor time process `pid` has used, in clock ticks.
long ticks_used(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // After the command's name in parentheses: its state and ten fields more, then utime and stime.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int i = 0; i < 11 && fields >> field; ++i) {
    }
    fields >> user >> system;
    return user + system;
}

TEST(Record, AStopSignalStillLeavesAWholeWebp) {
    ScratchDirectory scratch;
    const auto child =
        start_linetrail({"--display=none", "--clock=12:00:37", "--record=" + scratch.file("run.webp")});
    ASSERT_TRUE(child->wait_until_catching(SIGTERM, std::chrono::seconds(60))) << child->errors();
    // libwebp hands the file over only at the end: a fifth of a second of
    // work is some hundreds of frames made.
    const long per_second = ::sysconf(_SC_CLK_TCK);
    ASSERT_TRUE(
        wait_until([&] { return ticks_used(child->pid()) >= per_second / 5; }, std::chrono::seconds(120)));
    child->send_signal(SIGTERM);
    const std::optional<int> status = child->wait_for(std::chrono::seconds(60));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 128 + SIGTERM) << child->errors();
    EXPECT_EQ(child->errors(), "");
    const auto bytes = read_bytes(scratch.file("run.webp"));
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WEBP");
    const std::uint32_t length =
        bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
    EXPECT_EQ(length + 8u, bytes.size()) << "not whole";
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"run.webp"});
}

TEST(Record, AStopSignalBeforeTheFirstFrameEndsAsTheSignalDoesAndSaysNothingWasWritten) {
    ScratchDirectory scratch;
    const std::string gif = scratch.file("run.gif");
    // A frame every four thousand million steps: none comes before the signal.
    const auto child = start_linetrail(
        {"--display=none", "--clock=12:00:37", "--record-every=4294967295", "--record=" + gif});
    ASSERT_TRUE(child->wait_until_catching(SIGTERM, std::chrono::seconds(60))) << child->errors();
    child->send_signal(SIGTERM);
    const std::optional<int> status = child->wait_for(std::chrono::seconds(60));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 128 + SIGTERM);
    EXPECT_EQ(
        child->errors(),
        "linetrail: --record: the run ended before its first frame (step 4294967295); nothing written\n");
    EXPECT_TRUE(scratch.names().empty());
}

TEST(Progress, IsNotShownWhenStandardErrorIsNoTerminal) {
    // Long enough to pass half a second on any machine this runs on; the
    // sanitizer build on a busy machine takes minutes over it.
    const auto run = run_linetrail({"--display=none", "--clock=12:00:37", "--stop-after=3000000"},
                                   std::chrono::minutes(15));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace linetrail::host
