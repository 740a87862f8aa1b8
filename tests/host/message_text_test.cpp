/*
 * Checks how in_quotes prepares a value for a message: it adds single quotes and escapes control
 * characters, backslashes, line separators and invalid UTF-8, while ordinary UTF-8 text is kept.
 * One parameterised test compares each input in the table with the exact text expected.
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

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The explicit length 3 keeps the leading NUL from ending the string. Some literals are split
// because a hex escape swallows the hex digits after it: "\x9b2" would be one escape.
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
