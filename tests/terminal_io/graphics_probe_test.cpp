// What terminals answer the graphics query, as recorded from the real ones,
// and what is made of it.
#include "host/terminal_io/graphics_probe.h"

#include <gtest/gtest.h>

#include <string>

#include "test_name.h"

namespace linetrail::host {
namespace {

// One terminal's whole answer and what must be read from it. The size reply gives height before
// width, so ESC [ 4 ; 400 ; 639 t means pixel_width 639 and pixel_height 400; both stay 0 when no
// such reply came.
struct ReplyCase {
    const char* terminal;
    std::string replies;
    bool kitty;
    // True where 4 is among the parameters of DA1's reply: "?62;4;22c" has it, while
    // "?64;1;2;6;9;15;16;17;18;21;22;28c" does not.
    bool sixel;
    int pixel_width;
    int pixel_height;
};

class RecordedReplies : public testing::TestWithParam<ReplyCase> {};

TEST_P(RecordedReplies, TellWhatTheTerminalDraws) {
    const ReplyCase& c = GetParam();
    const GraphicsReplies replies = read_graphics_replies(c.replies);
    EXPECT_TRUE(replies.complete);
    EXPECT_EQ(replies.kitty, c.kitty);
    EXPECT_EQ(replies.sixel, c.sixel);
    EXPECT_EQ(replies.pixel_width, c.pixel_width);
    EXPECT_EQ(replies.pixel_height, c.pixel_height);
    // Each reply must be consumed whole, even one that refuses; a byte left here would pass for a
    // typed key.
    EXPECT_EQ(replies.other, "");
}

TEST_P(RecordedReplies, CutAnywhereAreNotYetComplete) {
    const ReplyCase& c = GetParam();
    // Until DA1's reply is in whole, more may come; nothing read so far is
    // taken for keys.
    for (std::size_t length = 0; length < c.replies.size(); ++length) {
        // Lengths run from 0 to one short of the whole, so the last cut lacks just the final "c"
        // of DA1's reply. The view points into the parameter's own string, which outlives the
        // loop.
        const GraphicsReplies replies = read_graphics_replies(std::string_view(c.replies).substr(0, length));
        EXPECT_FALSE(replies.complete) << length;
        EXPECT_EQ(replies.other, "") << length;
    }
}

// Recorded under Xvfb with the query the program sends; foot, which runs
// only on Wayland, as its source answers.
INSTANTIATE_TEST_SUITE_P(
    Terminals, RecordedReplies,
    testing::Values(
        ReplyCase{"kitty 0.26", "\x1b_Gi=31;OK\x1b\\\x1b[4;400;639t\x1b[?62;c", true, false, 639, 400},
        ReplyCase{"xterm 379", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false, false, 0, 0},
        ReplyCase{"xterm 379 as a VT340", "\x1b[?63;1;2;4;6;9;15;16;22;28c", false, true, 0, 0},
        ReplyCase{"mlterm 3.9", "\x1b[4;528;800t\x1b[?63;1;2;3;4;6;7;15;18;22;29c", false, true, 800, 528},
        ReplyCase{"foot 1.13", "\x1b[4;600;1000t\x1b[?62;4;22c", false, true, 1000, 600},
        ReplyCase{"tmux 3.3a", "\x1b[?1;2c", false, false, 0, 0},
        ReplyCase{"kitty refusing the query", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", false, false, 0,
                  0}),
    [](const testing::TestParamInfo<ReplyCase>& info) {
        // GoogleTest allows no spaces or dots in a case's name, and these names have both.
        return test_support::test_name(info.param.terminal);
    });

TEST(GraphicsReplies, NoReplyAtAllIsNotComplete) {
    const GraphicsReplies replies = read_graphics_replies("");
    EXPECT_FALSE(replies.complete);
    EXPECT_FALSE(replies.kitty);
    EXPECT_FALSE(replies.sixel);
}

// In "?62;cc" the first "c" ends DA1's reply and the second is a key, so it must come out after
// the "b".
TEST(GraphicsReplies, KeysTypedBeforeBetweenAndAfterAreKeptInOrder) {
    const GraphicsReplies replies =
        read_graphics_replies("a\x1b[A\x1b_Gi=31;OK\x1b\\b\x1b[4;400;639t\x1b[?62;cc\x1b[B");
    EXPECT_TRUE(replies.complete);
    EXPECT_TRUE(replies.kitty);
    EXPECT_EQ(replies.other,
              "a\x1b[Ab"
              "c\x1b[B");
}

// The answer is OK, but for image 7; the query's own id is 31.
TEST(GraphicsReplies, AnotherImagesReplyIsNotOurs) {
    EXPECT_FALSE(read_graphics_replies("\x1b_Gi=7;OK\x1b\\\x1b[?62;c").kitty);
}

TEST(GraphicsReplies, AStringEndedByBelCounts) {
    EXPECT_TRUE(read_graphics_replies("\x1b_Gi=31;OK\x07\x1b[?62;c").kitty);
}

TEST(TmuxPassthrough, DoublesEveryEscapeInside) {
    EXPECT_EQ(tmux_passthrough("\x1b_Ga=d\x1b\\"), "\x1bPtmux;\x1b\x1b_Ga=d\x1b\x1b\\\x1b\\");
}

}  // namespace
}  // namespace linetrail::host
