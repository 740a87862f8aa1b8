// The built `linetrail` as a user runs it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <set>

#include "file_contents.h"
#include "first_line.h"
#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

using test_support::kBlack;
using test_support::kFirstLinePixels;
using test_support::kGreen;
using test_support::read_bytes;
using test_support::read_png;
using test_support::run_linetrail;
using test_support::ScratchDirectory;
using test_support::start_linetrail;

// Runs the built program as a child process with real command lines and judges it from outside, by
// its exit status, its two output streams and the files it leaves. Runs that should end by
// themselves go through run_linetrail; those that may need a signal use start_linetrail, whose
// handle can wait, send signals and read the errors. Files go to a ScratchDirectory made afresh
// for the run or the test, so an empty one shows that a refused run created nothing. The expected
// statuses are 0 for a completed run, 2 for a refused command line and 128 plus the signal number
// for a stopped one.
TEST(Binary, HeadlessRunWritesTheFirstLineAsASnapshot) {
    ScratchDirectory scratch;
    const std::string shot = scratch.file("shot.png");
    // The clock seeds the run, so a fixed time and a single step draw the same line on every run,
    // the one listed in kFirstLinePixels.
    const auto run =
        run_linetrail({"--display=none", "--clock=00:00:00", "--stop-after=1", "--snapshot=" + shot});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");

    std::string problem;
    const auto picture = read_png(shot, &problem);
    ASSERT_TRUE(picture) << problem;
    // The size is asserted, not just expected, because the loops below read 320 by 200 pixels
    // whatever the picture holds.
    ASSERT_EQ(picture->width, 320) << problem;
    ASSERT_EQ(picture->height, 200);
    // In PNG terms, eight bits a sample and colour type 2 mean plain red, green and blue, with no
    // palette and no alpha.
    EXPECT_EQ(picture->bit_depth, 8);
    EXPECT_EQ(picture->colour_type, 2);
    // As sets, the two lists compare whatever order they were made in, and a missing pixel fails
    // the test just as an extra one does.
    const std::set<std::pair<int, int>> line(kFirstLinePixels.begin(), kFirstLinePixels.end());
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const std::uint32_t pixel = picture->at(x, y);
            if (pixel != kBlack) {
                EXPECT_EQ(pixel, kGreen) << "at (" << x << ", " << y << ")";
                lit.insert({x, y});
            }
        }
    }
    EXPECT_EQ(lit, line);
}

// --snapshot-scale=N: the 4:3 picture a 320N x 240N window shows, each of
// its pixels the screen pixel under it (column x/N, row y*200/(240N)).
class SnapshotScale : public testing::TestWithParam<int> {};

// The 200 screen rows are stretched to 240 for each unit of scale, so at scale 1 every five rows
// fill six: picture rows 0 and 1 both show screen row 0, then rows 2 to 5 show rows 1 to 4.
TEST_P(SnapshotScale, IsTheFourToThreePictureTheWindowShows) {
    const int scale = GetParam();
    const int width = 320 * scale;
    const int height = 240 * scale;
    ScratchDirectory scratch;
    const std::string shot = scratch.file("shot.png");
    const auto run = run_linetrail({"--display=none", "--clock=00:00:00", "--stop-after=1",
                                    "--snapshot=" + shot, "--snapshot-scale=" + std::to_string(scale)});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::string problem;
    const auto picture = read_png(shot, &problem);
    ASSERT_TRUE(picture) << problem;
    ASSERT_EQ(picture->width, width);
    ASSERT_EQ(picture->height, height);
    const std::set<std::pair<int, int>> line(kFirstLinePixels.begin(), kFirstLinePixels.end());
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Multiplying before dividing matters in whole numbers, since 200 / height alone would
            // be 0. At scale 2, pixel (5, 7) comes from column 5 / 2 = 2 and row 1400 / 480 = 2.
            const bool lit = line.count({x / scale, y * 200 / height}) != 0;
            // `wrong` goes up only for a pixel that differs, because && skips the increment
            // otherwise. The first five are reported one by one and the rest only counted, as a
            // shifted picture could differ in thousands of places.
            if (picture->at(x, y) != (lit ? kGreen : kBlack) && ++wrong <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << "): " << std::hex << picture->at(x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Binary, SnapshotScale, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "scale_" + std::to_string(info.param);
                         });

class SnapshotScaleAlone : public testing::TestWithParam<int> {};

// The --vram file and --stop-after make the run acceptable in every other way, so the missing
// --snapshot is the one thing left to refuse, and the file would show up in the folder had the run
// started.
TEST_P(SnapshotScaleAlone, IsRefusedWithOneLineAndWritesNothing) {
    ScratchDirectory scratch;
    const auto run = run_linetrail({"--display=none", "--stop-after=1", "--vram=" + scratch.file("v.bin"),
                                    "--snapshot-scale=" + std::to_string(GetParam())});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "linetrail: --snapshot-scale needs --snapshot\n");
    EXPECT_TRUE(scratch.names().empty());
}

INSTANTIATE_TEST_SUITE_P(Binary, SnapshotScaleAlone, testing::Values(1, 2, 16),
                         [](const testing::TestParamInfo<int>& info) {
                             return "scale_" + std::to_string(info.param);
                         });

// The clock a run is given is the clock its program reads, however long the
// host took to get there: half a hundredth either side of a rounding edge
// seeds the run of the second it rounds to, on every run.
struct ClockEdgeCase {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other rows.
    const char* name;
    std::vector<std::string> options;  // besides --display=none, --stop-after and --vram
    const char* same_run_as;           // a clock seeding the same run, far from any edge
};

class ClockEdgeTest : public ::testing::TestWithParam<ClockEdgeCase> {};

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and so do not compile in a
// function that returns one. After a failed run it still goes on to read the file.
std::vector<std::uint8_t> video_memory_after_a_run(std::vector<std::string> options,
                                                   const std::string& file) {
    options.insert(options.end(), {"--display=none", "--stop-after=700", "--vram=" + file});
    const auto run = run_linetrail(options);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return read_bytes(file);
}

TEST_P(ClockEdgeTest, SeedsTheSecondItRoundsTo) {
    const ClockEdgeCase& c = GetParam();
    ScratchDirectory scratch;
    const auto expected =
        video_memory_after_a_run({std::string("--clock=") + c.same_run_as}, scratch.file("expected.bin"));
    // Without this, two runs that both left an empty dump would compare equal and pass.
    ASSERT_EQ(expected.size(), 16384u);
    // Host delays vary from run to run, so a clock that let them in might still give the right
    // second once; five runs make that less likely to go unseen.
    for (int run = 0; run < 5; ++run)
        EXPECT_EQ(video_memory_after_a_run(c.options, scratch.file("actual.bin")), expected) << "run " << run;
}

// At 23:59:59.49 the time rounds down to second 59, and at .50 it rounds up to second 00 of the
// next minute. The matching clocks have another hour and minute, so the rows also require that
// only the second counts. The paced rows repeat both edges with --speed given.
INSTANTIATE_TEST_SUITE_P(
    Edges, ClockEdgeTest,
    ::testing::Values(
        ClockEdgeCase{"hundredth_49_seeds_59", {"--clock=23:59:59.49"}, "08:30:59"},
        ClockEdgeCase{"hundredth_50_seeds_00", {"--clock=23:59:59.50"}, "08:30:00"},
        ClockEdgeCase{"paced_49_seeds_59", {"--clock=23:59:59.49", "--speed=100000"}, "08:30:59"},
        ClockEdgeCase{"paced_50_seeds_00", {"--clock=23:59:59.50", "--speed=100000"}, "08:30:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Binary, ALongRunDrawsOnlyInThePaletteColours) {
    ScratchDirectory scratch;
    const std::string shot = scratch.file("shot.png");
    const auto run =
        run_linetrail({"--display=none", "--clock=12:00:37", "--stop-after=5000", "--snapshot=" + shot});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::string problem;
    const auto picture = read_png(shot, &problem);
    ASSERT_TRUE(picture) << problem;
    ASSERT_EQ(picture->width, 320) << problem;
    const std::set<std::uint32_t> palette{kBlack, kGreen, 0xAA0000, 0xAA5500};
    // An entirely black picture would pass the palette check, so the pixels that are not black are
    // counted too.
    std::size_t lit = 0;
    for (const std::uint32_t pixel : picture->pixels) {
        EXPECT_TRUE(palette.count(pixel)) << std::hex << pixel;
        lit += pixel != kBlack;
    }
    EXPECT_GT(lit, 150u);  // a trail of 150 lines is on the screen
}

TEST(Binary, BadValuesGetOneLineAndStatusTwoAndCreateNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--clock=25:00:00"}, "linetrail: --clock: expected HH:MM:SS[.CC], got '25:00:00'"},
        {{"--keys=1:escape"}, "linetrail: --keys: unknown key 'escape' in '1:escape'"},
        {{"--speed", "0"}, "linetrail: --speed: expected steps per second from 1, or max, got '0'"},
        {{"--frobnicate"}, "linetrail: unknown option '--frobnicate' (see --help)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScratchDirectory scratch;
        // Three output files are asked for along with each bad option, so a program that opened
        // any of them before finding the mistake would leave it in the folder.
        std::vector<std::string> arguments{
            "--display=none", "--stop-after=1", "--snapshot=" + scratch.file("s.png"),
            "--vram=" + scratch.file("v.bin"), "--trace=" + scratch.file("t.txt")};
        // The bad option comes last, after those naming files, which also catches a program that
        // creates files while still reading its options.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto run = run_linetrail(arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.err, c.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(scratch.names().empty());
    }
}

TEST(Binary, WithoutAnyDisplayAutoSaysSoAndExitsTwo) {
    // The child gets no graphical display and no terminal (see run_linetrail).
    const auto run = run_linetrail({"--stop-after=1"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. The reason in the brackets is left open, and the newline count below keeps the
    // message to one line.
    EXPECT_EQ(run.err.rfind("linetrail: no display available (", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

// The command the no-display message suggests, typed as it is in an empty
// folder, runs to its end and leaves a picture there.
TEST(Binary, TheCommandSuggestedWithoutADisplayWorks) {
    const auto refused = run_linetrail({});
    ASSERT_TRUE(refused.finished);
    const std::string marker = "try: linetrail ";
    const std::size_t at = refused.err.find(marker);
    ASSERT_NE(at, std::string::npos) << refused.err;
    // Everything after the marker is taken as the command, so the message must end with it; words
    // added behind it would be run as arguments.
    std::string suggested = refused.err.substr(at + marker.size());
    while (!suggested.empty() && suggested.back() == '\n') suggested.pop_back();
    ScratchDirectory scratch;
    // The suggestion is pasted into the script so that the shell splits it as if typed. The folder
    // and the program go in as $1 and $2, quoted, so spaces in their paths do no harm; the "sh"
    // before them fills $0. With exec the program replaces the shell, and the status is its own.
    const auto run = test_support::run_to_end({"sh", "-c", "cd \"$1\" && exec \"$2\" " + suggested, "sh",
                                               scratch.path().string(), LINETRAIL_BINARY},
                                              test_support::without_a_desktop());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The test does not know the file's name, which the suggestion chooses, so it requires exactly
    // one file and reads whichever it is.
    ASSERT_EQ(scratch.names().size(), 1u);
    EXPECT_TRUE(read_png(scratch.file(scratch.names().front()))) << scratch.names().front();
}

// A run nobody watches that writes nothing and that only a signal would end
// is refused before it starts; each thing that makes it useful lets it run.
struct HeadlessCase {
    const char* what;
    // "DIR/" stands for the scratch folder, which does not exist yet when the table is built; the
    // test fills it in.
    std::vector<std::string> arguments;
    // 2 when the run is refused, 0 when it ends by itself, and 143, which is 128 + 15 for SIGTERM,
    // when it has to be stopped.
    int exit_status;
};

class EndlessHeadlessRun : public testing::TestWithParam<HeadlessCase> {};

TEST_P(EndlessHeadlessRun, IsRefusedUnlessItEndsOrWrites) {
    ScratchDirectory scratch;
    std::vector<std::string> arguments{"--display=none", "--clock=00:00:00"};
    for (const std::string& argument : GetParam().arguments) {
        std::string filled = argument;
        // Only the first "DIR/" is replaced, and the 4 is its length: in "--snapshot=DIR/s.png" it
        // is found at 11 and gives way to the folder's path and a slash.
        if (const auto at = filled.find("DIR/"); at != std::string::npos)
            filled.replace(at, 4, scratch.path().string() + "/");
        arguments.push_back(filled);
    }
    // Started without waiting for its end, since an accepted run that only writes files goes on
    // until it gets a signal.
    const auto child = start_linetrail(arguments);
    if (GetParam().exit_status == 2) {
        const auto status = child->wait_for(std::chrono::minutes(2));
        ASSERT_TRUE(status.has_value()) << "it ran";
        EXPECT_EQ(*status, 2);
        EXPECT_EQ(
            child->errors(),
            "linetrail: --display=none: the run would never end and leave nothing; give --stop-after=N, "
            "or a file to write: --snapshot, --record, --vram or --trace\n");
        EXPECT_TRUE(scratch.names().empty());
        return;
    }
    // A run that writes goes on until stopped, and leaves its files then.
    std::optional<int> status = child->wait_for(std::chrono::milliseconds(0));
    // The zero wait above only looks whether the run is already over; a signal is sent just to a
    // run that is still going and is expected to need one.
    if (!status && GetParam().exit_status == 143) {
        ASSERT_TRUE(child->wait_until_catching(SIGTERM, std::chrono::minutes(1)));
        child->send_signal(SIGTERM);
    }
    // Rows that expect 0 come here without a signal and have two minutes to end by themselves.
    status = child->wait_for(std::chrono::minutes(2));
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, GetParam().exit_status) << child->errors();
}

// Typing keys is not enough to let a run start: "a" and ctrl-break leave it endless, while esc
// ends it. A pace alone does not help either.
INSTANTIATE_TEST_SUITE_P(Binary, EndlessHeadlessRun,
                         testing::Values(HeadlessCase{"nothing asked for", {}, 2},
                                         HeadlessCase{"only a pace", {"--speed=1000"}, 2},
                                         HeadlessCase{
                                             "keys that never end it", {"--keys=5:a,9:ctrl-break"}, 2},
                                         HeadlessCase{"a step to stop after", {"--stop-after=10"}, 0},
                                         HeadlessCase{"esc typed", {"--keys=5:esc"}, 0},
                                         HeadlessCase{"a snapshot", {"--snapshot=DIR/s.png"}, 143},
                                         HeadlessCase{"a recording", {"--record=DIR/r.gif"}, 143},
                                         HeadlessCase{"the video memory", {"--vram=DIR/v.bin"}, 143},
                                         HeadlessCase{"a trace", {"--trace=DIR/t.txt"}, 143}),
                         [](const testing::TestParamInfo<HeadlessCase>& info) {
                             return test_support::test_name(info.param.what);
                         });

TEST(Binary, AStopSignalEndsAHeadlessRunAndItsFilesAreStillWritten) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        ScratchDirectory scratch;
        // No --stop-after: the run would go on for ever.
        const auto child =
            start_linetrail({"--display=none", "--clock=12:00:00", "--snapshot=" + scratch.file("shot.png"),
                             "--vram=" + scratch.file("screen.bin")});
        // A signal that came before the program had its handler in place would end it by the
        // default action, with no files written, so the test waits until the signal is caught.
        ASSERT_TRUE(child->wait_until_catching(signal_number, std::chrono::seconds(60))) << child->errors();
        child->send_signal(signal_number);
        const std::optional<int> status = child->wait_for(std::chrono::seconds(60));
        ASSERT_TRUE(status);
        // That is 143 for SIGTERM, 130 for SIGINT and 129 for SIGHUP, the numbers a shell reports
        // for a command killed by them.
        EXPECT_EQ(*status, 128 + signal_number) << child->errors();
        EXPECT_EQ(child->errors(), "");
        std::string problem;
        const auto picture = read_png(scratch.file("shot.png"), &problem);
        ASSERT_TRUE(picture) << problem;
        EXPECT_EQ(picture->width, 320) << problem;
        EXPECT_EQ(read_bytes(scratch.file("screen.bin")).size(), 16384u);
    }
}

TEST(Binary, HelpAndVersionGoToStandardOutput) {
    const auto version = run_linetrail({"--version"});
    ASSERT_TRUE(version.finished);
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out.rfind("linetrail 1.0.0\n", 0), 0u) << version.out;
    // The licence follows, as GNU tools print theirs.
    EXPECT_NE(version.out.find("\nCopyright (C) 2026 The linetrail authors.\n"), std::string::npos)
        << version.out;
    EXPECT_NE(version.out.find("\nLicense MIT: "), std::string::npos) << version.out;
    EXPECT_NE(version.out.find("\nThere is NO WARRANTY, to the extent permitted by law.\n"),
              std::string::npos)
        << version.out;

    // Help that was asked for is no mistake: it exits 0 with standard error empty, where an
    // unknown option exits 2 with its line there.
    const auto help = run_linetrail({"--help"});
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.out.rfind("Usage: linetrail", 0), 0u);
    EXPECT_EQ(help.err, "");
}

}  // namespace
}  // namespace linetrail::host
