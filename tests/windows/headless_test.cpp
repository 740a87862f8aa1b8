// The Windows program run headless under Wine leaves the same files as the
// Linux build given the same machine and script: video memory byte for
// byte, a PNG with the same pixels (read back by libpng, not by the
// encoder that wrote it) and a recording of the same frames (read back by
// giflib), coded to the same bytes since both builds share one encoder.
#include <gtest/gtest.h>

#include "file_contents.h"
#include "gif_frames.h"
#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "test_name.h"
#include "wine_run.h"

namespace linetrail::test_support {
namespace {

// One row of kRuns: `options` goes unchanged to both builds, and `what` becomes the test's name
// through test_name.
struct Run {
    const char* what;
    std::vector<std::string> options;
};

// Each row sets --clock, so both builds start from the same time, and --stop-after, which bounds
// the run even where typed keys might end it sooner. A new row needs both, and a `what` whose test
// name is not already taken, since googletest wants names unique within a suite.
const Run kRuns[] = {
    {"seconds 00, the first step", {"--clock=12:00:00", "--stop-after=1"}},
    {"seconds 07, a long run", {"--clock=12:00:07", "--stop-after=6000"}},
    {"seconds 59 and hundredths", {"--clock=23:59:59.50", "--stop-after=2500"}},
    {"from monochrome mode 7", {"--clock=01:02:33", "--start-mode=7", "--stop-after=800"}},
    {"from 40-column mode 1", {"--clock=08:30:21", "--start-mode=1", "--stop-after=1500"}},
    {"typed keys, then Esc", {"--clock=10:10:10", "--keys=100:a,300:f1,700:esc", "--stop-after=5000"}},
    {"Ctrl-C typed", {"--clock=10:10:42", "--keys=400:ctrl-c", "--stop-after=3000"}},
    {"a monochrome equipment word", {"--clock=17:45:12", "--equipment=0x0030", "--stop-after=900"}},
    {"a paced run", {"--clock=03:04:05", "--speed=3000", "--stop-after=600"}},
};

// Holds no state of its own: each test makes its own scratch directory, so rows cannot see one
// another's files.
class HeadlessRun : public testing::TestWithParam<Run> {};

// Runs the Linux build first and takes its result as the expected one, so no row carries expected
// values of its own.
TEST_P(HeadlessRun, LeavesTheFilesTheLinuxBuildLeaves) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    ScratchDirectory scratch;
    // Both builds write into one scratch directory, so the file names must differ or the second
    // run would overwrite what the first left.
    std::vector<std::string> linux_run{"--display=none", "--vram=" + scratch.file("linux.vram"),
                                       "--snapshot=" + scratch.file("linux.png")};
    std::vector<std::string> windows_run{"--display=none", "--vram=" + scratch.file("windows.vram"),
                                         "--snapshot=" + scratch.file("windows.png")};
    for (const std::string& option : GetParam().options) {
        linux_run.push_back(option);
        windows_run.push_back(option);
    }
    const RunResult expected = run_linetrail(linux_run);
    ASSERT_TRUE(expected.finished);
    const RunResult actual = run_windows_linetrail(windows_run);
    ASSERT_TRUE(actual.finished) << "still running at the time-out";
    // Compared with the Linux status and not with 0, so a row may also end with another status as
    // long as both builds agree on it.
    EXPECT_EQ(actual.exit_status, expected.exit_status) << actual.err;
    // Windows text streams end lines with CR LF, so the carriage returns go before the comparison.
    EXPECT_EQ(without_carriage_returns(actual.err), expected.err);

    const auto linux_memory = read_bytes(scratch.file("linux.vram"));
    // Without this, two empty reads would compare equal and the next check would pass with nothing
    // compared.
    ASSERT_FALSE(linux_memory.empty());
    EXPECT_EQ(read_bytes(scratch.file("windows.vram")), linux_memory);
    std::string problem;
    const auto linux_picture = read_png(scratch.file("linux.png"), &problem);
    ASSERT_TRUE(linux_picture) << problem;
    const auto windows_picture = read_png(scratch.file("windows.png"), &problem);
    ASSERT_TRUE(windows_picture) << problem;
    // Eight bits a channel and colour type 2, which in PNG is plain RGB with neither palette nor
    // alpha.
    EXPECT_EQ(windows_picture->bit_depth, 8);
    EXPECT_EQ(windows_picture->colour_type, 2);
    EXPECT_EQ(describe_difference(*windows_picture, *linux_picture), "");
}

TEST(WindowsRecording, HoldsTheLinuxBuildsFrames) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    ScratchDirectory scratch;
    // 600 steps with a frame every 12 make 600 / 12 = 50 frames, the count expected below. Change
    // one number and the other must follow.
    const std::vector<std::string> run{"--display=none", "--clock=00:00:37", "--stop-after=600",
                                       "--record-every=12"};
    std::vector<std::string> linux_run = run;
    linux_run.push_back("--record=" + scratch.file("linux.gif"));
    std::vector<std::string> windows_run = run;
    windows_run.push_back("--record=" + scratch.file("windows.gif"));
    const RunResult expected = run_linetrail(linux_run);
    ASSERT_EQ(expected.exit_status, 0) << expected.err;
    const RunResult actual = run_windows_linetrail(windows_run);
    ASSERT_TRUE(actual.finished);
    EXPECT_EQ(actual.exit_status, 0) << actual.err;
    const std::vector<GifFrame> expected_frames = gif_frames(scratch.file("linux.gif"));
    // gif_frames gives an empty list for a file giflib cannot read. Two unreadable recordings
    // would agree with each other at 0 frames, and this fixed count is what catches that.
    EXPECT_EQ(expected_frames.size(), 50u);
    const std::vector<GifFrame> frames = gif_frames(scratch.file("windows.gif"));
    // Fatal, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(frames.size(), expected_frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f)
        EXPECT_TRUE(frames[f] == expected_frames[f]) << "frame " << f;
    // Stricter than the loop above: equal frames can still be coded to different bytes. When only
    // this check fails, the pictures and delays agree and the difference is in the coding.
    EXPECT_TRUE(read_bytes(scratch.file("windows.gif")) == read_bytes(scratch.file("linux.gif")));
}

INSTANTIATE_TEST_SUITE_P(Windows, HeadlessRun, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<Run>& info) { return test_name(info.param.what); });

struct Refusal {
    const char* what;
    std::vector<std::string> options;
    // When true, the test also runs the Linux build and wants the identical message; when false,
    // only the status and the form of the message are checked.
    bool same_words_as_linux;  // false: a refusal of Windows' own
};

// The test puts --display=none before each row's options, so the terminal row gives --display
// twice and relies on the later one being refused. The WebP rows carry --stop-after so that a run
// which was accepted by mistake would still have an end.
const Refusal kRefusals[] = {
    {"an unknown option", {"--bogus"}, true},
    {"a speed of nought", {"--speed=0"}, true},
    {"an hour past 23", {"--clock=24:00:00"}, true},
    {"a start mode past 7", {"--start-mode=8"}, true},
    {"a key with no name", {"--keys=10:nokey"}, true},
    {"a folder that is not there", {"--vram=/no/such/folder/v.bin"}, true},
    {"the terminal display", {"--display=terminal"}, false},
    // No libwebp in the Windows build.
    {"a WebP recording", {"--stop-after=60", "--record=run.webp"}, false},
    {"WebP for Shift F12", {"--stop-after=60", "--record-format=webp"}, false},
};

class RefusedRun : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedRun, SaysWhyOnOneLineWithStatus2) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    std::vector<std::string> options{"--display=none"};
    options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
    const RunResult run = run_windows_linetrail(options);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    const std::string said = without_carriage_returns(run.err);
    // rfind from position 0 can match only at the very start, so this is a test for the prefix.
    EXPECT_EQ(said.rfind("linetrail: ", 0), 0u) << said;
    // Must come before the next check: on an empty string size() - 1 wraps round to npos, which is
    // also what find returns there, so silence would pass as one line.
    ASSERT_FALSE(said.empty());
    // The first newline is the last character, so the message is exactly one line and is ended.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(run.out, "");
    if (GetParam().same_words_as_linux) {
        const RunResult on_linux = run_linetrail(options);
        EXPECT_EQ(on_linux.exit_status, 2);
        EXPECT_EQ(said, on_linux.err);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RefusedRun, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             return test_name(info.param.what);
                         });

// Started with its standard output closed, the program has no handle to
// write the answer to and Windows no error code to say why.
TEST(WindowsAnswer, WithStandardOutputClosedSaysSoInOneLineWithStatus1) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    for (const char* option : {"--version", "--help"}) {
        // The shell takes the word after its script as $0, here the binary, and the next as $1,
        // the option, so neither needs quoting inside the script. `>&-` closes standard output,
        // and exec puts wine in the shell's place, so the status is wine's own.
        const RunResult run =
            run_to_end({"sh", "-c", "exec wine \"$0\" \"$1\" >&-", LINETRAIL_WINDOWS_BINARY, option},
                       wine_options(), std::chrono::minutes(3));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exit_status, 1) << option;
        EXPECT_EQ(without_carriage_returns(run.err), std::string("linetrail: ") + option +
                                                         ": cannot write to standard output: standard "
                                                         "output is closed\n");
    }
}

}  // namespace
}  // namespace linetrail::test_support
