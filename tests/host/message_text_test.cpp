/*
 * Checks how a value is put between single quotes for a message. Ordinary text and valid UTF-8
 * come through unchanged, while control characters, line separators, bidirectional controls and
 * bytes that are not UTF-8 become backslash escapes. The rows of one table each become a test that
 * hands the input to in_quotes and compares the whole result.
 */
#include "host/text/message_text.h"

#include <gtest/gtest.h>

namespace linetrail::host {
namespace {

struct Case {
    const char* name;
    std::string given;
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A backslash is doubled so that a typed \n and a real newline stay apart. Some literals are split
// because a hex escape takes in each hex digit after it: "\x9b2J" would swallow the 2.
// OtherControlBytes gives its length, since it begins with a NUL.
const Case kCases[] = {
    {"PlainText", "shot.png", "'shot.png'"},
    {"Empty", "", "''"},
    {"Newline", "a\nb", "'a\\nb'"},
    {"TabAndReturn", "a\tb\r", "'a\\tb\\r'"},
    {"EscapeSequence", "\x1b[2J", "'\\e[2J'"},
    {"OtherControlBytes", std::string("\x00\x07\x7f", 3), "'\\x00\\x07\\x7F'"},
    {"Backslash", "a\\nb", "'a\\\\nb'"},
    {"Utf8IsKept", "gr\xc3\xbcn \xe2\xa3\xbf", "'gr\xc3\xbcn \xe2\xa3\xbf'"},
    {"C1ControlInUtf8",
     "\xc2\x9b"
     "2J",
     "'\\xC2\\x9B2J'"},
    {"LineAndParagraphSeparators",
     "a\xe2\x80\xa8"
     "b\xe2\x80\xa9",
     "'a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9'"},
    {"RightToLeftOverride", "cod\xe2\x80\xaegnp.exe", "'cod\\xE2\\x80\\xAEgnp.exe'"},
    {"EmbeddingsAndPopDirectionalFormatting", "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad",
     "'\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD'"},
    {"Isolates", "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9",
     "'\\xE2\\x81\\xA6\\xE2\\x81\\xA7\\xE2\\x81\\xA8\\xE2\\x81\\xA9'"},
    {"DirectionalMarks", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "'\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xD8\\x9C'"},
    {"NeighboursOfTheBidirectionalControlsAreKept",
     "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b",
     "'\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xd8\x9b'"},
    {"InvalidUtf8", "\xff\xfe", "'\\xFF\\xFE'"},
    {"TruncatedUtf8", "\xe2\xa3", "'\\xE2\\xA3'"},
    {"OverlongUtf8", "\xe0\x80\xaf", "'\\xE0\\x80\\xAF'"},
};

class MessageText : public ::testing::TestWithParam<Case> {};

TEST_P(MessageText, ShowsTheValueOnOneLineWithNoControlCharacter) {
    EXPECT_EQ(in_quotes(GetParam().given), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, MessageText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace linetrail::host
