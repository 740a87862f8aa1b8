/*
 * Runs whole sessions inside the test process, with no display, and checks what they leave behind:
 * the exit status, the error text, the PNG, the dump of video memory and the trace. A test starts
 * from headless(), sets keys or a stop step, points the outputs into a fresh scratch directory and
 * reads them back after run_session returns. Trace lines begin with the number of key tests
 * completed so far, which is how a typed key is tied to the step that read it.
 */
#include "host/run/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "file_contents.h"
#include "first_line.h"
#include "host/config/clock_text.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::host {
namespace {

using test_support::kBlack;
using test_support::kFirstLinePixels;
using test_support::kGreen;
using test_support::read_bytes;
using test_support::read_png;
using test_support::ScratchDirectory;

Options headless(const char* clock) {
    Options options;
    options.display = DisplayKind::none;
    options.clock = parse_clock(clock);
    return options;
}

// A file that cannot be opened gives no lines, so callers check for an empty result before they
// use front() or back().
std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A list that does not parse fails the test with the parser's own message; the empty list returned
// then lets the test run on without reading a missing value.
std::vector<ScriptedKey> keys(const char* list) {
    std::string problem;
    auto parsed = parse_key_list(list, problem);
    EXPECT_TRUE(parsed.has_value()) << problem;
    return parsed.value_or(std::vector<ScriptedKey>{});
}

// Compares whole lines, so a wanted "1 int16 00 3062" is not satisfied by a line that begins with
// "11".
bool contains(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

TEST(Session, StopAfterTheFirstStepLeavesTheFirstLineOnTheScreen) {
    ScratchDirectory scratch;
    Options options = headless("00:00:00");
    options.stop_after = 1;
    options.snapshot = scratch.file("shot.png");
    options.vram = scratch.file("screen.bin");
    options.trace = scratch.file("trace.txt");
    std::ostringstream errors;
    EXPECT_EQ(run_session(options, errors), 0);
    EXPECT_EQ(errors.str(), "");

    std::string problem;
    const auto picture = read_png(options.snapshot, &problem);
    ASSERT_TRUE(picture) << problem;
    ASSERT_EQ(picture->width, 320) << problem;
    ASSERT_EQ(picture->height, 200);
    // A set, because each of the 64,000 pixels is looked up in it, once for the PNG and again for
    // video memory.
    const std::set<std::pair<int, int>> line(kFirstLinePixels.begin(), kFirstLinePixels.end());
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // ASSERT rather than EXPECT: the first wrong pixel ends the test instead of being
            // followed by thousands of failures.
            ASSERT_EQ(picture->at(x, y), line.count({x, y}) ? kGreen : kBlack)
                << "at (" << x << ", " << y << ")";
        }
    }

    // The same picture in video memory: two bits a pixel, leftmost in bits
    // 7-6, even rows from 0000h and odd rows from 2000h, 80 bytes a row.
    const std::vector<std::uint8_t> memory = read_bytes(options.vram);
    // Two banks of 2000h bytes. The 100 rows in a bank fill 8,000 of its 8,192 bytes.
    ASSERT_EQ(memory.size(), 16384u);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // For x = 5, y = 3 this is 80 + 1 + 2000h = 8273, and the shift below is 4, which
            // picks bits 5-4, the second pixel of that byte.
            const std::size_t at = static_cast<std::size_t>((y >> 1) * 80 + (x >> 2) + (y & 1) * 0x2000);
            const int colour = memory[at] >> (6 - 2 * (x & 3)) & 3;
            // The pixels that are green in the PNG hold colour number 1 in memory, and the black
            // ones hold 0.
            ASSERT_EQ(colour, line.count({x, y}) ? 1 : 0) << "at (" << x << ", " << y << ")";
        }
    }

    // The machine went off right after the first key test: no exit, and
    // nothing after step 1.
    const std::vector<std::string> trace = lines_of(options.trace);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front().rfind("0 ", 0), 0u) << trace.front();
    for (const std::string& line : trace) {
        // rfind with position 0 matches only at the start of the line, and the space after the
        // digit keeps "10 " from passing as step 1.
        EXPECT_TRUE(line.rfind("0 ", 0) == 0 || line.rfind("1 ", 0) == 0) << line;
        EXPECT_EQ(line.find(" exit "), std::string::npos) << line;
    }
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"screen.bin", "shot.png", "trace.txt"}));
}

TEST(Session, EscTypedBehindTwoKeysEndsTheProgramInTheThirdStep) {
    ScratchDirectory scratch;
    Options options = headless("12:00:37");
    // All three keys are typed at step 1, but a step reads one key, so they queue: a goes to step
    // 1, b to step 2 and Esc to step 3.
    options.keys = keys("1:a,1:b,1:esc");
    options.trace = scratch.file("trace.txt");
    options.snapshot = scratch.file("end.png");
    std::ostringstream errors;
    EXPECT_EQ(run_session(options, errors), 0);
    EXPECT_EQ(errors.str(), "");

    // A key read is traced with the key tests completed before it: the read
    // of step n carries n - 1.
    const std::vector<std::string> trace = lines_of(options.trace);
    EXPECT_TRUE(contains(trace, "0 int16 00 1E61"));
    EXPECT_TRUE(contains(trace, "1 int16 00 3062"));
    EXPECT_TRUE(contains(trace, "2 int16 00 011B"));
    ASSERT_FALSE(trace.empty());
    // The exit carries 3, not 2, because the key test that read Esc has been completed by then.
    EXPECT_EQ(trace.back(), "3 exit 0");

    // Back in 80x25 text: a blank screen at the text mode's resolution.
    std::string problem;
    const auto picture = read_png(options.snapshot, &problem);
    ASSERT_TRUE(picture) << problem;
    ASSERT_EQ(picture->width, 640) << problem;
    EXPECT_EQ(picture->height, 200);
    EXPECT_EQ(picture->pixels, std::vector<std::uint32_t>(640 * 200, kBlack));
}

TEST(Session, IgnoredKeysReachTheProgramAndTheRunGoesOn) {
    ScratchDirectory scratch;
    Options options = headless("12:00:05");
    // A hexadecimal word reaches the program as given: 0x1B00, typed at step 3, is read with two
    // key tests completed, hence "2 int16 00 1B00" below.
    options.keys = keys("1:ctrl-c,2:f1,3:0x1B00,4:ctrl-break,6:x");
    options.stop_after = 10;
    options.trace = scratch.file("trace.txt");
    std::ostringstream errors;
    EXPECT_EQ(run_session(options, errors), 0);
    const std::vector<std::string> trace = lines_of(options.trace);
    EXPECT_TRUE(contains(trace, "0 int16 00 2E03"));
    EXPECT_TRUE(contains(trace, "1 int16 00 3B00"));
    EXPECT_TRUE(contains(trace, "2 int16 00 1B00"));
    // Ctrl-Break is reported first (step 4 takes no key); the 0000h word it
    // left in the buffer is read by step 5, and the x typed at step 6 by step 6.
    EXPECT_TRUE(contains(trace, "4 int16 00 0000"));
    EXPECT_TRUE(contains(trace, "5 int16 00 2D78"));
    // With no exit in the trace, it was stop_after that ended the run and not one of the keys.
    for (const std::string& line : trace) EXPECT_EQ(line.find(" exit "), std::string::npos) << line;
}

TEST(Session, TheSnapshotTakesTheResolutionOfTheModeTheProgramLeaves) {
    // The program ends in the text mode that matches the mode it started in.
    struct Case {
        std::uint8_t start_mode;
        int width;
        int height;
    };
    // The 80-column modes 2 and 3 and the 640-wide graphics mode 6 end 640 wide; the 40-column
    // modes 0 and 1 and the 320-wide graphics modes 4 and 5 end 320 wide. Monochrome mode 7 keeps
    // its own 720 by 350.
    const Case cases[] = {{3, 640, 200}, {2, 640, 200}, {1, 320, 200}, {0, 320, 200},
                          {4, 320, 200}, {5, 320, 200}, {6, 640, 200}, {7, 720, 350}};
    for (const Case& c : cases) {
        // The braces turn the mode into an int; a std::uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << "start mode " << int{c.start_mode});
        ScratchDirectory scratch;
        Options options = headless("08:30:00");
        options.start_mode = c.start_mode;
        options.keys = keys("5:esc");
        options.snapshot = scratch.file("end.png");
        std::ostringstream errors;
        EXPECT_EQ(run_session(options, errors), 0);
        std::string problem;
        const auto picture = read_png(options.snapshot, &problem);
        ASSERT_TRUE(picture) << problem;
        EXPECT_EQ(picture->width, c.width) << problem;
        EXPECT_EQ(picture->height, c.height);
    }
}

TEST(Session, RefusesOutputsThatCannotBeWrittenBeforeItRuns) {
    struct Case {
        const char* option;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(Options&, const std::string&);
    };
    const Case cases[] = {
        {"--snapshot", [](Options& o, const std::string& path) { o.snapshot = path; }},
        {"--vram", [](Options& o, const std::string& path) { o.vram = path; }},
        {"--trace", [](Options& o, const std::string& path) { o.trace = path; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ScratchDirectory scratch;
        Options options = headless("12:00:00");
        options.stop_after = 1;
        options.snapshot = scratch.file("shot.png");
        options.vram = scratch.file("screen.bin");
        options.trace = scratch.file("trace.txt");
        const std::string bad = scratch.file("missing/out");
        // Spoils one output and leaves the other two writable. The message must then name this
        // option, and the empty directory at the end shows that the good outputs were not created
        // before the bad one was refused.
        c.set(options, bad);
        std::ostringstream errors;
        EXPECT_EQ(run_session(options, errors), 2);
        EXPECT_EQ(errors.str(), "linetrail: " + std::string(c.option) + ": no directory '" +
                                    scratch.file("missing") + "' for '" + bad + "'\n");
        EXPECT_TRUE(scratch.names().empty());
    }
}

}  // namespace
}  // namespace linetrail::host
