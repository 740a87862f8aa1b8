/*
 * Pins down the naming helpers: a table of texts with their expected names drives test_name, and
 * plain tests cover number_name and hex.
 */
#include "test_name.h"

#include <gtest/gtest.h>

#include <string>

namespace linetrail::test_support {
namespace {

// `name` is both the expected result and the name of the case itself, so each must be unique and
// valid for GoogleTest.
struct NameCase {
    const char* text;
    const char* name;
};

class TestName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TestName, KeepsTheWordsAndSpellsALoneMark) {
    EXPECT_EQ(test_name(GetParam().text), GetParam().name);
}

// The '_' inside "palette0_bright" is a separator, while "_" alone is spelled out. The lambda
// takes the expected name rather than calling test_name, so a fault there shows as a failed check
// and not as a bad case name.
INSTANTIATE_TEST_SUITE_P(
    Texts, TestName,
    ::testing::Values(NameCase{"palette0_bright", "palette0_bright"},
                      NameCase{"one cell: a move, both colours", "one_cell_a_move_both_colours"},
                      NameCase{"Up, cursor-key mode", "Up_cursor_key_mode"},
                      NameCase{"  spaces at both ends  ", "spaces_at_both_ends"},
                      NameCase{"Shift-A", "Shift_A"}, NameCase{"Alt+Enter", "Alt_Enter"},
                      NameCase{"Ctrl--", "Ctrl_minus"}, NameCase{"Alt-=", "Alt_equals"},
                      NameCase{"Shift-'", "Shift_apostrophe"}, NameCase{"pad /", "pad_slash"},
                      NameCase{"!", "exclamation_mark"}, NameCase{"\"", "double_quote"},
                      NameCase{"_", "underscore"}, NameCase{"1", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberName, WritesTheSignAsAWord) {
    EXPECT_EQ(number_name(0), "0");
    EXPECT_EQ(number_name(255), "255");
    EXPECT_EQ(number_name(-255), "minus_255");
}

TEST(Hex, IsUpperCaseWithLeadingZeros) {
    EXPECT_EQ(hex(0x1E61, 4), "1E61");
    EXPECT_EQ(hex(0x00AA00, 6), "00AA00");
    // Eight digits with a minimum of six: the value comes out whole.
    EXPECT_EQ(hex(0xFF123456, 6), "FF123456");
}

}  // namespace
}  // namespace linetrail::test_support
