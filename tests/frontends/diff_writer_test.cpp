// The bytes the terminal front end sends for a frame: none for a frame that
// changes nothing, few for one that changes little, and always the picture
// it meant (checked on a model terminal).
#include "host/frontends/terminal/diff_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "colour_depth_name.h"
#include "terminal_model.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

using test_support::shows;
using test_support::TerminalModel;

constexpr char32_t kDot1 = U'\u2801';
constexpr char32_t kAllDots = U'\u28FF';

TerminalCell cell(char32_t glyph, TerminalColour foreground, TerminalColour background) {
    return {glyph, foreground, background};
}

// A frame of black spaces, as the monitor's unlit area is drawn.
CellFrame black_frame(int columns, int rows) {
    CellFrame frame;
    frame.reset(columns, rows);
    for (TerminalCell& c : frame.cells) c = cell(U' ', kDefaultColour, 0x000000);
    return frame;
}

std::string write(DiffWriter& writer, const CellFrame& frame) {
    std::string out;
    writer.write(frame, out);
    return out;
}

TEST(DiffWriter, WritesNothingForAFrameThatChangesNothing) {
    DiffWriter writer(ColourDepth::direct);
    CellFrame frame = black_frame(20, 5);
    EXPECT_FALSE(write(writer, frame).empty());
    EXPECT_EQ(write(writer, frame).size(), 0u);
    frame.at(3, 2) = cell(kDot1, 0x00AA00, 0x000000);
    EXPECT_FALSE(write(writer, frame).empty());
    EXPECT_EQ(write(writer, frame).size(), 0u);
    // A space's foreground is not seen, so changing only that changes nothing.
    frame.at(4, 2).foreground = 0xAA0000;
    EXPECT_EQ(write(writer, frame).size(), 0u);
}

TEST(DiffWriter, FirstFrameClearsTheScreenInsideOneSynchronizedBracket) {
    DiffWriter writer(ColourDepth::direct);
    const std::string out = write(writer, black_frame(3, 2));
    EXPECT_EQ(out.rfind("\x1b[?2026h\x1b[0m\x1b[2J", 0), 0u) << out;
    ASSERT_GE(out.size(), kEndSynchronizedFrame.size());
    EXPECT_EQ(out.substr(out.size() - kEndSynchronizedFrame.size()), kEndSynchronizedFrame);
    EXPECT_EQ(out.find("\x1b[?2026h", 1), std::string::npos) << "one bracket only";
}

TEST(DiffWriter, AfterInvalidateWritesTheWholeFrameAgain) {
    DiffWriter writer(ColourDepth::direct);
    const CellFrame frame = black_frame(4, 2);
    const std::string first = write(writer, frame);
    writer.invalidate();
    EXPECT_EQ(write(writer, frame), first);
}

struct ChangeCase {
    const char* what;
    ColourDepth depth;
    std::vector<std::pair<int, TerminalCell>> changes;  // column of row 1 and its new cell
    std::string bytes;                                  // between the brackets
};

class SmallChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(SmallChanges, CostTheFewestBytes) {
    const ChangeCase& c = GetParam();
    DiffWriter writer(c.depth);
    CellFrame frame = black_frame(30, 3);
    for (TerminalCell& each : frame.cells) each.background = reduce_colour(0, c.depth);
    write(writer, frame);
    for (const auto& [column, changed] : c.changes) frame.at(column, 1) = changed;
    EXPECT_EQ(write(writer, frame),
              std::string(kBeginSynchronizedFrame) + c.bytes + std::string(kEndSynchronizedFrame))
        << c.what;
}

const TerminalCell kGreenDot = cell(kDot1, 0x00AA00, 0x000000);
const TerminalCell kBrownDots = cell(kAllDots, 0xAA5500, 0x000000);
const TerminalCell kBlackSpace = cell(U' ', kDefaultColour, 0x000000);

INSTANTIATE_TEST_SUITE_P(
    Frames, SmallChanges,
    testing::Values(
        ChangeCase{"one cell: a move, both colours, the character",
                   ColourDepth::direct,
                   {{4, kGreenDot}},
                   "\x1b[2;5H\x1b[38;2;0;170;0m\xe2\xa0\x81"},
        ChangeCase{"neighbours: no move and no colour between them",
                   ColourDepth::direct,
                   {{4, kGreenDot}, {5, kGreenDot}},
                   "\x1b[2;5H\x1b[38;2;0;170;0m\xe2\xa0\x81\xe2\xa0\x81"},
        ChangeCase{"a colour change only where the colour changes",
                   ColourDepth::direct,
                   {{4, kGreenDot}, {5, kBrownDots}},
                   "\x1b[2;5H\x1b[38;2;0;170;0m\xe2\xa0\x81\x1b[38;2;170;85;0m\xe2\xa3\xbf"},
        ChangeCase{"an unchanged space between is typed again, shorter than a move",
                   ColourDepth::direct,
                   {{4, kGreenDot}, {6, kGreenDot}},
                   "\x1b[2;5H\x1b[38;2;0;170;0m\xe2\xa0\x81 \xe2\xa0\x81"},
        ChangeCase{"a long gap is a cursor move",
                   ColourDepth::direct,
                   {{4, kGreenDot}, {20, kGreenDot}},
                   "\x1b[2;5H\x1b[38;2;0;170;0m\xe2\xa0\x81\x1b[15C\xe2\xa0\x81"},
        ChangeCase{"a space needs no foreground colour",
                   ColourDepth::direct,
                   {{0, cell(U' ', kDefaultColour, 0xAA0000)}},
                   "\x1b[2H\x1b[48;2;170;0;0m "},
        ChangeCase{"one colour at a time: skipping the other colour costs less than changing to it",
                   ColourDepth::direct,
                   {{4, kGreenDot}, {5, kBrownDots}, {6, kGreenDot}, {7, kBrownDots}},
                   "\x1b[2;5H\x1b[38;2;0;170;0m\xe2\xa0\x81\x1b[C\xe2\xa0\x81\b\b"
                   "\x1b[38;2;170;85;0m\xe2\xa3\xbf\x1b[C\xe2\xa3\xbf"},
        ChangeCase{"256 colours",
                   ColourDepth::indexed256,
                   {{4, cell(kDot1, 34, 16)}},
                   "\x1b[2;5H\x1b[38;5;34m\xe2\xa0\x81"},
        ChangeCase{
            "16 colours", ColourDepth::ansi16, {{4, cell(kDot1, 2, 0)}}, "\x1b[2;5H\x1b[32m\xe2\xa0\x81"}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

TEST(DiffWriter, StartsWithTheColourTheTerminalIsAlreadySetTo) {
    DiffWriter writer(ColourDepth::direct);
    CellFrame frame = black_frame(30, 3);
    frame.at(0, 0) = kBrownDots;
    write(writer, frame);  // leaves brown set
    frame.at(4, 1) = kGreenDot;
    frame.at(5, 1) = kBrownDots;
    frame.at(20, 1) = kGreenDot;
    EXPECT_EQ(write(writer, frame), std::string(kBeginSynchronizedFrame) +
                                        "\x1b[2;6H\xe2\xa3\xbf"               // brown, no colour change
                                        "\b\b\x1b[38;2;0;170;0m\xe2\xa0\x81"  // then green
                                        "\x1b[15C\xe2\xa0\x81" +
                                        std::string(kEndSynchronizedFrame));
}

// A changed space goes in the pass of a cell of a colour: the one beside it,
// or the nearest. Each case writes `before` on row 1 (brown, then green, so
// green is left set and the cursor just after the green cell), then
// `after`, and checks the bytes of that second frame.
struct SpaceCase {
    const char* what;
    std::vector<std::pair<int, TerminalCell>> before;  // columns of row 1 and their cells
    std::vector<std::pair<int, TerminalCell>> after;
    std::string bytes;  // between the brackets
};

class SpacesInPasses : public testing::TestWithParam<SpaceCase> {};

TEST_P(SpacesInPasses, CostNoHopOfTheirOwn) {
    const SpaceCase& c = GetParam();
    DiffWriter writer(ColourDepth::direct);
    CellFrame frame = black_frame(30, 3);
    write(writer, frame);
    for (const auto& [column, changed] : c.before) frame.at(column, 1) = changed;
    write(writer, frame);
    for (const auto& [column, changed] : c.after) frame.at(column, 1) = changed;
    EXPECT_EQ(write(writer, frame),
              std::string(kBeginSynchronizedFrame) + c.bytes + std::string(kEndSynchronizedFrame))
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Frames, SpacesInPasses,
                         testing::Values(
                             // Green first, as it is set; the cleared cell then goes with the
                             // brown one it touches, one run, not a hop of its own in green.
                             SpaceCase{"a space goes with the cell beside it, not with the colour set now",
                                       {{3, kBrownDots}, {10, kGreenDot}},
                                       {{3, kBlackSpace}, {4, kBrownDots}, {12, kGreenDot}},
                                       " \xe2\xa0\x81"  // across the unchanged space to green
                                       "\x1b[4G \x1b[38;2;170;85;0m\xe2\xa3\xbf"},
                             // The space (2 cells after the new brown one, 13 after the green
                             // one) is written just after the brown cell, instead of in green
                             // with a hop back for the brown cell after it.
                             SpaceCase{"a space among unchanged cells goes with the nearest changed cell",
                                       {{2, kBrownDots}, {10, kGreenDot}, {25, kBrownDots}},
                                       {{12, kGreenDot}, {23, kBrownDots}, {25, kBlackSpace}},
                                       " \xe2\xa0\x81"  // green, across the unchanged space
                                       "\x1b[10C\x1b[38;2;170;85;0m\xe2\xa3\xbf"  // brown
                                       "  "}),                                    // on to the space, and it
                         [](const auto& info) { return test_support::test_name(info.param.what); });

TEST(DiffWriter, TheNextRowIsReachedByALineFeedAndABackspace) {
    DiffWriter writer(ColourDepth::direct);
    CellFrame frame = black_frame(30, 3);
    write(writer, frame);
    frame.at(29, 0) = kGreenDot;  // the right margin: where the cursor is after it is not known
    frame.at(5, 1) = kGreenDot;
    frame.at(5, 2) = kGreenDot;
    const std::string out = write(writer, frame);
    // After (5,1) the cursor is at (6,1): one line feed and one backspace.
    EXPECT_NE(out.find("\xe2\xa0\x81\n\b\xe2\xa0\x81"), std::string::npos) << out;
}

// Random frames of the kinds the front end makes, one after another: after
// each, the model terminal shows exactly the frame.
class RandomFrames : public testing::TestWithParam<ColourDepth> {};

TEST_P(RandomFrames, AlwaysLeaveTheTerminalShowingTheFrame) {
    const ColourDepth depth = GetParam();
    constexpr int kColumns = 37;
    constexpr int kRows = 11;
    const std::uint32_t palette[] = {0x000000, 0x00AA00, 0xAA0000, 0xAA5500};
    std::mt19937 random(20240601);
    DiffWriter writer(depth);
    TerminalModel terminal(kColumns, kRows, depth);
    CellFrame frame;
    frame.reset(kColumns, kRows);
    for (int round = 0; round < 200; ++round) {
        const int changes = static_cast<int>(random() % 60);
        for (int i = 0; i < changes; ++i) {
            TerminalCell& c =
                frame.at(static_cast<int>(random() % kColumns), static_cast<int>(random() % kRows));
            const auto dots = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random() % 256);
            c.glyph = dots == 0 ? U' ' : static_cast<char32_t>(0x2800 + dots);
            c.foreground = reduce_colour(palette[random() % 4], depth);
            c.background = random() % 8 == 0 ? kDefaultColour : reduce_colour(palette[random() % 4], depth);
        }
        if (round == 120) writer.invalidate();
        std::string out;
        writer.write(frame, out);
        ASSERT_TRUE(terminal.run(out)) << terminal.problem() << " in round " << round;
        std::string difference;
        ASSERT_TRUE(shows(terminal.screen(), frame, difference)) << difference << " in round " << round;
        EXPECT_EQ(terminal.frames_begun(), terminal.frames_ended());
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, RandomFrames,
                         testing::Values(ColourDepth::direct, ColourDepth::indexed256, ColourDepth::ansi16),
                         [](const auto& info) { return depth_name(info.param); });

}  // namespace
}  // namespace linetrail::host
