// Bytes a terminal sends for keys, and the key words they become.
#include "host/terminal_io/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_name.h"

namespace linetrail::host {
namespace {

using namespace std::chrono_literals;
using Words = std::vector<std::uint16_t>;
// Every time handed to the decoder in these tests is an offset from this fixed point, so the waits
// are simulated by arithmetic: no test sleeps or depends on the machine's speed.
const InputDecoder::Clock::time_point kStart{};

// All the bytes arrive in one feed and finish_waiting is not called, so an unfinished sequence at
// the end would yield no word here, just like a key that has none.
Words decode_at_once(std::string_view bytes) {
    InputDecoder decoder;
    Words keys;
    decoder.feed(bytes, kStart, keys);
    return keys;
}

// The low byte of a word is the character and the high byte the key's scan code: a is 0x1E61, and
// Alt-A keeps the 0x1E but has 0 for the character. The bytes come from a plain literal, so a NUL
// in one would cut the case short.
struct SequenceCase {
    const char* what;
    std::string bytes;
    Words words;
};

class WholeSequences : public testing::TestWithParam<SequenceCase> {};

TEST_P(WholeSequences, BecomeTheirKeyWords) {
    const SequenceCase& c = GetParam();
    EXPECT_EQ(decode_at_once(c.bytes), c.words) << c.what;
}

// The x after a dropped sequence must come out alone as 0x2D78, which shows that exactly that
// sequence was swallowed and no more. In a parameter such as 1;5 the second number is one plus the
// modifiers, Shift 1, Alt 2 and Ctrl 4, so 5 is Ctrl. Alt-A's literal is in two parts because a
// hex escape takes in every hex digit after it: \x1ba would be one character.
INSTANTIATE_TEST_SUITE_P(
    Keys, WholeSequences,
    testing::Values(
        SequenceCase{"letters", "aZ", {0x1E61, 0x2C5A}},
        SequenceCase{"Ctrl-C is the key, not a signal", "\x03", {0x2E03}},
        SequenceCase{"Ctrl-Z likewise", "\x1a", {0x2C1A}}, SequenceCase{"Enter", "\r", {0x1C0D}},
        SequenceCase{"Backspace", "\x7f", {0x0E08}}, SequenceCase{"Up", "\x1b[A", {0x4800}},
        SequenceCase{"Down", "\x1b[B", {0x5000}}, SequenceCase{"Right", "\x1b[C", {0x4D00}},
        SequenceCase{"Left", "\x1b[D", {0x4B00}}, SequenceCase{"Up, cursor-key mode", "\x1bOA", {0x4800}},
        SequenceCase{"Home", "\x1b[H", {0x4700}}, SequenceCase{"End", "\x1b[F", {0x4F00}},
        SequenceCase{"Home, cursor-key mode", "\x1bOH", {0x4700}},
        SequenceCase{"Home, numbered", "\x1b[1~", {0x4700}}, SequenceCase{"Home, rxvt", "\x1b[7~", {0x4700}},
        SequenceCase{"Ins", "\x1b[2~", {0x5200}}, SequenceCase{"Del", "\x1b[3~", {0x5300}},
        SequenceCase{"End, numbered", "\x1b[4~", {0x4F00}}, SequenceCase{"PgUp", "\x1b[5~", {0x4900}},
        SequenceCase{"PgDn", "\x1b[6~", {0x5100}}, SequenceCase{"Ctrl-Left", "\x1b[1;5D", {0x7300}},
        SequenceCase{"Ctrl-Home", "\x1b[1;5H", {0x7700}}, SequenceCase{"Ctrl-PgDn", "\x1b[6;5~", {0x7600}},
        SequenceCase{"Shift-Up is Up", "\x1b[1;2A", {0x4800}},
        SequenceCase{"Ctrl-Up has no word", "\x1b[1;5A", {}}, SequenceCase{"F1", "\x1bOP", {0x3B00}},
        SequenceCase{"F4", "\x1bOS", {0x3E00}}, SequenceCase{"F1, numbered", "\x1b[11~", {0x3B00}},
        SequenceCase{"F5", "\x1b[15~", {0x3F00}}, SequenceCase{"F6", "\x1b[17~", {0x4000}},
        SequenceCase{"F10", "\x1b[21~", {0x4400}}, SequenceCase{"F1, Linux console", "\x1b[[A", {0x3B00}},
        SequenceCase{"F5, Linux console", "\x1b[[E", {0x3F00}},
        SequenceCase{"Shift-F1", "\x1b[1;2P", {0x5400}},
        SequenceCase{"Shift-F1, old form", "\x1bO2P", {0x5400}},
        SequenceCase{"Ctrl-F1", "\x1b[11;5~", {0x5E00}}, SequenceCase{"Ctrl-F5", "\x1b[15;5~", {0x6200}},
        SequenceCase{"Alt-F10", "\x1b[21;3~", {0x7100}}, SequenceCase{"Shift-F10", "\x1b[21;2~", {0x5D00}},
        SequenceCase{"Ctrl-F2, rxvt", "\x1b[12^", {0x5F00}}, SequenceCase{"Shift-Tab", "\x1b[Z", {0x0F00}},
        SequenceCase{"Alt-A",
                     "\x1b"
                     "a",
                     {0x1E00}},
        SequenceCase{"Alt-1",
                     "\x1b"
                     "1",
                     {0x7800}},
        SequenceCase{"a late kitty graphics reply is no key", "\x1b_Gi=31;OK\x1b\\x", {0x2D78}},
        SequenceCase{"a graphics reply ended by BEL likewise", "\x1b_Gi=31;OK\ax", {0x2D78}},
        SequenceCase{"an escape inside the reply does not end it", "\x1b_G\x1bx\x1b\\x", {0x2D78}},
        SequenceCase{"F11 has no word, dropped whole", "\x1b[23~x", {0x2D78}},
        SequenceCase{"rxvt Shift+Insert, the grey key", "\x1b[2$", {0x5200}},
        SequenceCase{"unknown number, dropped whole", "\x1b[99~x", {0x2D78}},
        SequenceCase{"unknown final, dropped whole",
                     "\x1b[5q"
                     "x",
                     {0x2D78}},
        SequenceCase{"a report we never asked for",
                     "\x1b[?1;2c"
                     "x",
                     {0x2D78}},
        SequenceCase{"a mouse report",
                     "\x1b[<0;12;7M"
                     "x",
                     {0x2D78}},
        SequenceCase{"a bracketed-paste mark",
                     "\x1b[200~"
                     "x",
                     {0x2D78}},
        SequenceCase{"overlong parameters",
                     "\x1b[1111111111111111111111;5D"
                     "x",
                     {0x2D78}},
        SequenceCase{"unknown SS3 key",
                     "\x1bOz"
                     "x",
                     {0x2D78}},
        SequenceCase{"broken off by a control code", "\x1b[1;\x03", {0x2E03}},
        SequenceCase{"non-ASCII characters have no key",
                     "\xc3\xa9\xe2\x82\xac"
                     "a",
                     {0x1E61}},
        SequenceCase{"two Escs: the first is a key", "\x1b\x1b[A", {0x011B, 0x4800}},
        SequenceCase{"Esc before a control code is a key", "\x1b\x03", {0x011B, 0x2E03}},
        SequenceCase{"keys back to back",
                     "\x1b[A\x1b[B"
                     "q\x1bOP",
                     {0x4800, 0x5000, 0x1071, 0x3B00}}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

struct FrontEndKeyCase {
    const char* name;
    std::string bytes;
    int screenshots;
    Words words;
    int recordings = 0;  // Shift+F12
};

class FrontEndKeys : public testing::TestWithParam<FrontEndKeyCase> {};

// F12 is the front end's screenshot key and Shift+F12 its record key:
// counted apart, never typed into the machine.
TEST_P(FrontEndKeys, AreCountedAndNeverTyped) {
    const FrontEndKeyCase& c = GetParam();
    InputDecoder decoder;
    Words keys;
    decoder.feed(c.bytes, kStart, keys);
    EXPECT_EQ(keys, c.words);
    EXPECT_EQ(decoder.take_screenshot_requests(), c.screenshots);
    // Taking a count also resets it, so a press is acted on once however often a caller polls. The
    // two counts are independent: the recordings are still there after the screenshots were taken.
    EXPECT_EQ(decoder.take_screenshot_requests(), 0);
    EXPECT_EQ(decoder.take_record_requests(), c.recordings);
    EXPECT_EQ(decoder.take_record_requests(), 0);
}

// Shift decides between the two: modifier 6 is Ctrl with Shift and records, 5 is Ctrl alone and
// still takes a screenshot. In the rxvt forms the final byte carries the modifier, $ for Shift and
// ^ for Ctrl.
INSTANTIATE_TEST_SUITE_P(
    F12, FrontEndKeys,
    testing::Values(FrontEndKeyCase{"Plain", "\x1b[24~", 1, {}},
                    FrontEndKeyCase{"ShiftRecords", "\x1b[24;2~", 0, {}, 1},
                    FrontEndKeyCase{"ShiftRecordsInRxvt", "\x1b[24$", 0, {}, 1},
                    FrontEndKeyCase{"CtrlShiftRecords", "\x1b[24;6~", 0, {}, 1},
                    FrontEndKeyCase{"CtrlRxvt", "\x1b[24^", 1, {}},
                    FrontEndKeyCase{"CtrlIsAScreenshot", "\x1b[24;5~", 1, {}},
                    FrontEndKeyCase{
                        "ScreenshotThenRecordThenRecord", "\x1b[24~\x1b[24;2~x\x1b[24;2~", 1, {0x2D78}, 2},
                    FrontEndKeyCase{"TwiceAmongKeys", "a\x1b[24~b\x1b[24~", 2, {0x1E61, 0x3062}},
                    FrontEndKeyCase{"UnfinishedIsNotCountedYet", "\x1b[2", 0, {}}),
    [](const testing::TestParamInfo<FrontEndKeyCase>& info) { return std::string(info.param.name); });

// A plain TEST can share the fixture class's name because the parameterized cases are registered
// under the prefix F12/, as a separate suite.
TEST(FrontEndKeys, F12SplitAcrossReadsCountsOnceComplete) {
    InputDecoder decoder;
    Words keys;
    decoder.feed("\x1b[2", kStart, keys);
    EXPECT_EQ(decoder.take_screenshot_requests(), 0);
    decoder.feed("4~", kStart + 1ms, keys);
    EXPECT_EQ(decoder.take_screenshot_requests(), 1);
    EXPECT_TRUE(keys.empty());
}

TEST(LoneEscape, IsTheEscKeyOnceNothingFollowsFor50Milliseconds) {
    InputDecoder decoder;
    Words keys;
    decoder.feed("\x1b", kStart, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(decoder.waiting());
    // One millisecond short of the limit the Esc is still held; the limit itself, 50 ms, already
    // counts as expired.
    decoder.finish_waiting(kStart + 49ms, keys);
    EXPECT_TRUE(keys.empty());
    decoder.finish_waiting(kStart + 50ms, keys);
    // Braces make this a list of one word; parentheses would make a vector of 283 zeros.
    EXPECT_EQ(keys, Words{0x011B});
    EXPECT_FALSE(decoder.waiting());
    decoder.finish_waiting(kStart + 200ms, keys);
    EXPECT_EQ(keys, Words{0x011B});
}

TEST(LoneEscape, FollowedByLateBytesIsTheEscKeyAndThenThoseBytes) {
    InputDecoder decoder;
    Words keys;
    decoder.feed("\x1b", kStart, keys);
    // No finish_waiting comes between, so feed itself has to notice that the wait has run out and
    // settle the Esc before it reads the new bytes. Otherwise the Esc and these two bytes would be
    // taken for Up, 0x4800.
    decoder.feed("[A", kStart + 60ms, keys);
    EXPECT_EQ(keys, (Words{0x011B, 0x1A5B, 0x1E41}));
}

TEST(SplitSequence, ArrivingInPiecesWithinTheWaitIsOneKey) {
    InputDecoder decoder;
    Words keys;
    decoder.feed("\x1b", kStart, keys);
    decoder.feed("[", kStart + 10ms, keys);
    decoder.feed("1;5", kStart + 20ms, keys);
    EXPECT_TRUE(keys.empty());
    // The last piece comes 40 ms after the Esc, inside the wait whether that is counted from the
    // first byte or the latest. Only this final byte completes \x1b[1;5C, Ctrl-Right.
    decoder.feed("C", kStart + 40ms, keys);
    EXPECT_EQ(keys, Words{0x7400});
}

TEST(SplitSequence, LeftUnfinishedIsDroppedAfterTheWait) {
    InputDecoder decoder;
    Words keys;
    decoder.feed("\x1b[1;", kStart, keys);
    // Unlike a lone Esc, a sequence that has begun is thrown away whole: no Esc key, and no [, 1
    // or ; as typed characters.
    decoder.finish_waiting(kStart + 50ms, keys);
    EXPECT_TRUE(keys.empty());
    decoder.feed("x", kStart + 60ms, keys);
    EXPECT_EQ(keys, Words{0x2D78});
}

TEST(SplitSequence, EscThenOWithNothingMoreIsAltO) {
    InputDecoder decoder;
    Words keys;
    decoder.feed("\x1bO", kStart, keys);
    // \x1bO is both Alt-O and the start of keys such as F1, \x1bOP, so only the end of the wait
    // can tell which was meant.
    decoder.finish_waiting(kStart + 50ms, keys);
    EXPECT_EQ(keys, Words{0x1800});
}

TEST(SplitSequence, EscThenUnderscoreWithNothingMoreIsAltUnderscore) {
    InputDecoder decoder;
    Words keys;
    decoder.feed("\x1b_", kStart, keys);
    // The same ambiguity as with O: \x1b_ also opens a graphics reply, whose bytes give no keys.
    decoder.finish_waiting(kStart + 50ms, keys);
    EXPECT_EQ(keys, Words{0x8200});  // Alt with the key of - and _, as before the string began
}

TEST(SplitSequence, AGraphicsReplySplitAcrossReadsIsNoKey) {
    InputDecoder decoder;
    Words keys;
    decoder.feed("\x1b_Gi=31", kStart, keys);
    // The read ends between the two bytes of the terminator, Esc and backslash, so the decoder
    // must remember across calls that an Esc is pending inside the reply. If it forgot, the
    // backslash would not end the reply and the y would be lost with it.
    decoder.feed(";OK\x1b", kStart + 1ms, keys);
    decoder.feed("\\y", kStart + 2ms, keys);
    EXPECT_EQ(keys, Words{0x1579});
}

TEST(SplitSequence, ACharacterSplitAcrossReadsIsStillNoKey) {
    InputDecoder decoder;
    Words keys;
    decoder.feed("\xe2\x82", kStart, keys);
    // The first read held two of the euro sign's three UTF-8 bytes; the third must yield nothing
    // although its start came in an earlier call. The literal is split because b is a hex digit
    // and would join the escape.
    decoder.feed(
        "\xac"
        "b",
        kStart + 1ms, keys);
    EXPECT_EQ(keys, Words{0x3062});
}

}  // namespace
}  // namespace linetrail::host
