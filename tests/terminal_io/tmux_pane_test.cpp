// What tmux answers of its pane, and what is made of it.
#include "host/terminal_io/tmux_pane.h"

#include <gtest/gtest.h>

#include "test_name.h"

namespace linetrail::host {
namespace {

// No pane here means the answer must be refused as a whole rather than read in part.
struct PaneCase {
    const char* what;
    std::string answer;
    std::optional<TmuxPane> pane;
};

class TmuxAnswers : public testing::TestWithParam<PaneCase> {};

TEST_P(TmuxAnswers, AreRead) {
    EXPECT_EQ(read_tmux_pane(GetParam().answer), GetParam().pane);
}

// The first field sets the first two flags: 1 or on gives true and false, all gives true twice, 0
// or nothing gives false twice. The last flag joins the fifth and sixth fields: it is true for 1|1
// and 1|2, but false when either is 0. The third and fourth are read as numbers, so an x there
// rejects the answer, and so does a missing sixth field.
INSTANTIATE_TEST_SUITE_P(
    Answers, TmuxAnswers,
    testing::Values(PaneCase{"passthrough on in kitty", "1|xterm-kitty|0|0|1|1\n",
                             TmuxPane{true, false, "xterm-kitty", 0, 0, true}},
                    PaneCase{"passthrough off", "0|xterm-kitty|0|0|1|1\n",
                             TmuxPane{false, false, "xterm-kitty", 0, 0, true}},
                    PaneCase{"passthrough all", "all|xterm-kitty|3|41|1|2\n",
                             TmuxPane{true, true, "xterm-kitty", 3, 41, true}},
                    PaneCase{"passthrough on, as tmux 3.4 says it", "on|xterm-kitty|0|0|1|1\n",
                             TmuxPane{true, false, "xterm-kitty", 0, 0, true}},
                    PaneCase{"another window shown", "all|xterm-kitty|0|0|0|1\n",
                             TmuxPane{true, true, "xterm-kitty", 0, 0, false}},
                    PaneCase{"no client attached", "all||0|0|1|0\n", TmuxPane{true, true, "", 0, 0, false}},
                    PaneCase{"a tmux without the option", "|xterm|0|0|1|1\n",
                             TmuxPane{false, false, "xterm", 0, 0, true}},
                    PaneCase{"too few fields", "1|xterm-kitty|0|0|1\n", std::nullopt},
                    PaneCase{"a place that is no number", "1|xterm-kitty|x|0|1|1\n", std::nullopt},
                    PaneCase{"nothing", "", std::nullopt}),
    [](const testing::TestParamInfo<PaneCase>& info) { return test_support::test_name(info.param.what); });

// The pane is given directly rather than as tmux's text, so a fault in reading answers cannot
// disturb these cases.
struct PixelsCase {
    const char* what;
    TmuxPane pane;
    bool pixels;
};

class KittyPixelsThroughTmux : public testing::TestWithParam<PixelsCase> {};

TEST_P(KittyPixelsThroughTmux, OnlyWhereTheyCanBeTakenAwayAgain) {
    EXPECT_EQ(kitty_pixels_through(GetParam().pane), GetParam().pixels);
}

// The first pane meets every condition, and the middle three each break just one: not all, not
// shown, or another terminal. If the function stopped checking one of these, the case for it would
// fail.
INSTANTIATE_TEST_SUITE_P(
    Panes, KittyPixelsThroughTmux,
    testing::Values(PixelsCase{"all, in kitty, shown", {true, true, "xterm-kitty", 0, 0, true}, true},
                    // tmux 3.3 drops what a hidden pane sends: the image could not be deleted.
                    PixelsCase{"on only", {true, false, "xterm-kitty", 0, 0, true}, false},
                    PixelsCase{"all, hidden", {true, true, "xterm-kitty", 0, 0, false}, false},
                    PixelsCase{"all, in xterm", {true, true, "xterm-256color", 0, 0, true}, false},
                    PixelsCase{"off", {false, false, "xterm-kitty", 0, 0, true}, false}),
    [](const testing::TestParamInfo<PixelsCase>& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
