// Which terminal types can show the picture, looked up in the system's
// terminal database (the types below are in every Debian system's base set).
#include "host/frontends/terminal/terminal_type.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace linetrail::host
