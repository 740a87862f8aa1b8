// The frame writer's bytes run through a terminal emulator of its own
// (pyte): whichever way across a gap between two changed cells the writer
// takes, relative, absolute or typing the cells between again, the emulator
// ends up showing exactly the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "host/frontends/terminal/diff_writer.h"
#include "scratch_directory.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

using test_support::number_name;
using test_support::run_to_end;
using test_support::ScratchDirectory;

// Replays DiffWriter's bytes in a Python terminal emulator run as a child process, and compares
// the screen it prints, cell by cell, with the CellFrame the writer was given. Each test appends
// the output of all its writes to one string. That string has to keep everything since the first
// write: the emulator starts from an empty screen each time, while later frames carry only
// differences. The tests skip themselves when this interpreter cannot import pyte.
constexpr const char* kPython = "/usr/bin/python3";

bool emulator_missing() {
    static const bool missing = run_to_end({kPython, "-c", "import pyte"}).exit_status != 0;
    return missing;
}

std::string colour_name(TerminalColour colour) {
    if (colour == kDefaultColour) return "default";
    char text[8];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(colour));
    return text;
}

// Whether the emulator, sent `bytes` from a fresh screen, shows `frame`.
testing::AssertionResult emulator_shows(const std::string& bytes, const CellFrame& frame) {
    ScratchDirectory scratch;
    const std::string path = scratch.file("bytes");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child process opens it. Binary mode keeps the bytes as the writer made them.
    std::ofstream(path, std::ios::binary) << bytes;
    const test_support::RunResult result =
        run_to_end({kPython, LINETRAIL_EMULATED_SCREEN, std::to_string(frame.columns),
                    std::to_string(frame.rows), path});
    if (!result.finished || result.exit_status != 0)
        return testing::AssertionFailure() << "the emulator failed: " << result.err;
    std::istringstream screen(result.out);
    std::string differences;
    int count = 0;
    for (int row = 0; row < frame.rows; ++row) {
        std::string line;
        std::getline(screen, line);
        std::istringstream cells(line);
        for (int column = 0; column < frame.columns; ++column) {
            // Declared afresh for each cell: if the output has too few lines or cells it stays
            // empty, which can equal no wanted text, so missing output counts as a difference.
            std::string shown;
            cells >> shown;
            const TerminalCell& cell = frame.at(column, row);
            char glyph[16];
            // The glyph is compared in bare hex, so a green U+2812 on black is 2812/00aa00/000000.
            // For a space, the part between the slashes is copied from what was shown, so only
            // glyph and background can differ.
            std::snprintf(glyph, sizeof glyph, "%x", static_cast<unsigned>(cell.glyph));
            // A space shows no foreground.
            const std::string wanted =
                std::string(glyph) + "/" +
                (cell.glyph == U' '
                     ? shown.substr(shown.find('/') + 1, shown.rfind('/') - shown.find('/') - 1)
                     : colour_name(cell.foreground)) +
                "/" + colour_name(cell.background);
            if (shown != wanted && ++count <= 5) {
                differences += " (" + std::to_string(column) + "," + std::to_string(row) + ") shows " +
                               shown + ", not " + wanted + ";";
            }
        }
    }
    if (count == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << count << " cells differ:" << differences;
}

constexpr int kColumns = 40;
constexpr int kRows = 10;
const TerminalCell kBlack{U' ', kDefaultColour, 0x000000};
const TerminalCell kGreen{U'\u2812', 0x00AA00, 0x000000};
const TerminalCell kNewGreen{U'\u28C0', 0x00AA00, 0x000000};
const TerminalCell kBrown{U'\u2847', 0xAA5500, 0x000000};
const TerminalCell kOutside{U' ', kDefaultColour, kDefaultColour};

// What lies between the two changed cells, and stays.
enum class Between { blanks, same_colour, other_colour, outside };

// Columns and rows count from 0. Both ends are changed to kNewGreen; the last field picks the
// picture that fills the whole frame beforehand.
struct Gap {
    int from_column;
    int from_row;
    int to_column;
    int to_row;
    Between between;
};

std::string between_name(Between between) {
    switch (between) {
        case Between::blanks:
            return "blanks";
        case Between::same_colour:
            return "dots_of_the_same_colour";
        case Between::other_colour:
            return "dots_of_another_colour";
        case Between::outside:
            return "cells_in_the_terminal_s_colours";
    }
    return "";
}

// Googletest needs a different name for each case, and this one is made of all five fields, so a
// gap listed twice in gaps() would clash.
std::string gap_name(const Gap& gap) {
    return "from_" + number_name(gap.from_column) + "_" + number_name(gap.from_row) + "_to_" +
           number_name(gap.to_column) + "_" + number_name(gap.to_row) + "_over_" + between_name(gap.between);
}

CellFrame before(Between between) {
    CellFrame frame;
    frame.reset(kColumns, kRows);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            TerminalCell& cell = frame.at(column, row);
            cell = kBlack;
            switch (between) {
                case Between::blanks:
                    break;
                case Between::same_colour:
                    cell = kGreen;
                    break;
                case Between::other_colour:
                    // A checkerboard: on row 6, column 12 is brown and column 13 a black space.
                    // Typing brown cells again needs a colour change from the green just written.
                    if ((column + row) % 2 == 0) cell = kBrown;
                    break;
                case Between::outside:
                    if (column % 3 != 0) cell = kOutside;
                    break;
            }
        }
    }
    return frame;
}

class EmulatedGaps : public testing::TestWithParam<Gap> {};

TEST_P(EmulatedGaps, EndWithTheFrameShown) {
    if (emulator_missing()) GTEST_SKIP() << "needs python3-pyte";
    const Gap& gap = GetParam();
    DiffWriter writer(ColourDepth::direct);
    CellFrame frame = before(gap.between);
    std::string bytes;
    // A new writer knows nothing of the screen, so this sends the whole frame; the second write
    // then has only the two changed cells to bring up to date.
    writer.write(frame, bytes);
    // A cell written first leaves the colours and the cursor where the gap begins.
    frame.at(gap.from_column, gap.from_row) = kNewGreen;
    frame.at(gap.to_column, gap.to_row) = kNewGreen;
    writer.write(frame, bytes);
    EXPECT_TRUE(emulator_shows(bytes, frame));
}

std::vector<Gap> gaps() {
    std::vector<Gap> all;
    for (const int down : {-5, -2, -1, 0, 1, 2, 3}) {
        for (const int across : {-14, -4, -2, -1, 0, 1, 2, 3, 5, 20}) {
            if (down == 0 && across <= 0) continue;  // the same cell or before it: not a gap
            all.push_back({12, 6, 12 + across, 6 + down, Between::blanks});
        }
    }
    for (const Between between : {Between::same_colour, Between::other_colour, Between::outside}) {
        // These pairs are across, then down, the other way round from the loops above: (2, 0)
        // leaves one cell between, column 13 of row 6.
        for (const auto& [across, down] : {std::pair{2, 0}, {4, 0}, {3, 1}, {-3, 1}, {1, -1}, {-10, -2}})
            all.push_back({12, 6, 12 + across, 6 + down, between});
    }
    // The margins: to the first column and the first row, from the last column
    // (where the cursor is not known after), to the last cell.
    all.push_back({12, 6, 0, 7, Between::blanks});
    all.push_back({12, 6, 0, 6, Between::same_colour});
    all.push_back({12, 6, 3, 0, Between::blanks});
    all.push_back({12, 6, 0, 0, Between::blanks});
    all.push_back({kColumns - 1, 4, 2, 5, Between::blanks});
    all.push_back({kColumns - 1, 4, 0, 5, Between::same_colour});
    all.push_back({12, 6, kColumns - 1, kRows - 1, Between::blanks});
    all.push_back({0, 0, kColumns - 1, kRows - 1, Between::same_colour});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, EmulatedGaps, testing::ValuesIn(gaps()),
                         [](const auto& info) { return gap_name(info.param); });

// Frames of the kinds the front end makes, one after another, some written
// whole and some only over the cells said to have changed: the emulator shows
// each of them at the end of its bytes.
TEST(EmulatedFrames, RandomFramesEndShown) {
    if (emulator_missing()) GTEST_SKIP() << "needs python3-pyte";
    const std::uint32_t palette[] = {0x000000, 0x00AA00, 0xAA0000, 0xAA5500};
    // A fixed seed, and remainders instead of library distributions, whose results differ between
    // implementations, give the same frames on every run.
    std::mt19937 random(20261220);
    DiffWriter writer(ColourDepth::direct);
    CellFrame frame = before(Between::blanks);
    std::string bytes;
    for (int round = 0; round < 30; ++round) {
        std::vector<CellSpan> spans;
        std::vector<CellSpan> changed_cells;
        const int changes = static_cast<int>(random() % 80);
        for (int i = 0; i < changes; ++i) {
            const int row = static_cast<int>(random() % kRows);
            const int column = static_cast<int>(random() % kColumns);
            TerminalCell& c = frame.at(column, row);
            // No dots come up a little over a quarter of the time and are written as a plain
            // space, not as the empty braille character U+2800. Otherwise the low byte is the dot
            // pattern: 0xC0 gives U+28C0.
            const auto dots = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random() % 256);
            c.glyph = dots == 0 ? U' ' : static_cast<char32_t>(0x2800 + dots);
            c.foreground = palette[random() % 4];
            c.background = random() % 8 == 0 ? kDefaultColour : palette[random() % 4];
            changed_cells.push_back({row, column, column + 1});
        }
        // In reading order, and overlapping spans merged.
        std::sort(changed_cells.begin(), changed_cells.end(), [](const CellSpan& a, const CellSpan& b) {
            return a.row != b.row ? a.row < b.row : a.begin < b.begin;
        });
        for (const CellSpan cell : changed_cells) add_cell(spans, cell.begin, cell.row);
        // Round 0 is even, so a whole frame has been sent before the writer is first told to look
        // only at spans. On odd rounds a touched cell missing from the spans could stay stale on
        // the screen.
        if (round % 2 == 0) {
            writer.write(frame, bytes);
        } else {
            writer.write_cells(frame, spans, bytes);
        }
        // Checked after rounds 9, 19 and 29, each just after a write over spans; each check
        // replays the bytes from round 0 on, so they are never cleared.
        if (round % 10 == 9) {
            ASSERT_TRUE(emulator_shows(bytes, frame)) << "after round " << round;
        }
    }
}

}  // namespace
}  // namespace linetrail::host
