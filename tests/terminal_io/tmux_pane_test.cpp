// What tmux answers of its pane, and what is made of it.
#include "host/terminal_io/tmux_pane.h"

#include <gtest/gtest.h>

#include "test_name.h"

namespace linetrail::host {
namespace {

struct PaneCase {
    const char* what;
    std::string answer;
    std::optional<TmuxPane> pane;
};

class TmuxAnswers : public testing::TestWithParam<PaneCase> {};

TEST_P(TmuxAnswers, AreRead) {
    EXPECT_EQ(read_tmux_pane(GetParam().answer), GetParam().pane);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TmuxAnswers,
    testing::Values(
        PaneCase{"passthrough on in kitty", "1|xterm-kitty|0|0\n", TmuxPane{true, "xterm-kitty", 0, 0}},
        PaneCase{"passthrough off", "0|xterm-kitty|0|0\n", TmuxPane{false, "xterm-kitty", 0, 0}},
        PaneCase{"passthrough all", "all|xterm-kitty|3|41\n", TmuxPane{true, "xterm-kitty", 3, 41}},
        PaneCase{"no client attached", "1||0|0\n", TmuxPane{true, "", 0, 0}},
        PaneCase{"a tmux without the option", "|xterm|0|0\n", TmuxPane{false, "xterm", 0, 0}},
        PaneCase{"too few fields", "1|xterm-kitty|0\n", std::nullopt},
        PaneCase{"a place that is no number", "1|xterm-kitty|x|0\n", std::nullopt},
        PaneCase{"nothing", "", std::nullopt}),
    [](const testing::TestParamInfo<PaneCase>& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
