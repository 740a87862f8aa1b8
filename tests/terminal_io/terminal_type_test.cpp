// Which terminal types can show the picture, looked up in the system's
// terminal database (the types below are in every Debian system's base set).
#include "host/terminal_io/terminal_type.h"

#include <gtest/gtest.h>

#include "test_name.h"

namespace linetrail::host {
namespace {

struct TypeCase {
    const char* name;
    std::string term;
    std::string problem;  // empty: the type can show the picture
};

class TerminalType : public testing::TestWithParam<TypeCase> {};

TEST_P(TerminalType, IsAcceptedOrRefusedWithOneLine) {
    const TypeCase& c = GetParam();
    EXPECT_EQ(terminal_type_problem(c.term), c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TerminalType,
    testing::Values(TypeCase{"Xterm", "xterm", ""}, TypeCase{"Xterm256Colours", "xterm-256color", ""},
                    TypeCase{"Screen", "screen", ""}, TypeCase{"Tmux256Colours", "tmux-256color", ""},
                    TypeCase{"LinuxConsole", "linux", ""}, TypeCase{"Vt100", "vt100", ""},
                    TypeCase{"Dumb", "dumb",
                             "TERM=dumb cannot move the cursor, so it cannot show the picture"},
                    TypeCase{"Unknown", "no-such-terminal",
                             "TERM=no-such-terminal is a terminal type this system does not know"},
                    TypeCase{"Unset", "", "TERM is not set, so the terminal's type is unknown"},
                    TypeCase{"ControlCharactersEscaped", "x\x1b[2J\ny",
                             "TERM=x\\e[2J\\ny is a terminal type this system does not know"},
                    TypeCase{"APath", "../../tmp/x", "TERM=../../tmp/x is not a terminal type"}),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// Where the terminal can say something outside its screen: an xterm's title
// (kept on its title stack), a status line where the database names one,
// nowhere on a console or a plain VT100.
struct StatusAreaCase {
    const char* term;
    StatusArea expected;
    friend void PrintTo(const StatusAreaCase& c, std::ostream* out) { *out << c.term; }
};

class StatusAreas : public testing::TestWithParam<StatusAreaCase> {};

TEST_P(StatusAreas, AreTheTerminalsOwn) {
    const StatusArea area = status_area_for(GetParam().term);
    EXPECT_EQ(area.begin, GetParam().expected.begin);
    EXPECT_EQ(area.end, GetParam().expected.end);
    EXPECT_EQ(area.restore, GetParam().expected.restore);
}

INSTANTIATE_TEST_SUITE_P(Types, StatusAreas,
                         testing::Values(StatusAreaCase{"xterm-256color",
                                                        {"\x1b[22;0t\x1b]2;", "\a", "\x1b[23;0t"}},
                                         StatusAreaCase{"tmux-256color", {"\x1b]0;", "\a", "\x1b]0;\a"}},
                                         StatusAreaCase{"vt100", {}}, StatusAreaCase{"linux", {}},
                                         StatusAreaCase{"no-such-terminal", {}}),
                         [](const testing::TestParamInfo<StatusAreaCase>& info) {
                             return test_support::test_name(info.param.term);
                         });

}  // namespace
}  // namespace linetrail::host
