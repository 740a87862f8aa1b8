// The window's pointer over a full-screen picture: hidden, shown while the
// mouse moves, hidden again after it has been still; always shown in a window.
#include "host/frontends/window/pointer_visibility.h"

#include <gtest/gtest.h>

namespace linetrail::host {
namespace {

using namespace std::chrono_literals;
using Clock = PointerVisibility::Clock;

const Clock::time_point kStart = Clock::time_point() + 1h;

TEST(PointerVisibility, ShowsInAWindowWhetherOrNotTheMouseMoves) {
    PointerVisibility pointer;
    EXPECT_TRUE(pointer.shown(kStart));
    pointer.mouse_moved(kStart);
    EXPECT_TRUE(pointer.shown(kStart + 1h));
}

TEST(PointerVisibility, HidesInFullScreenAtOnceEvenJustAfterTheMouseMoved) {
    PointerVisibility pointer;
    pointer.mouse_moved(kStart);
    pointer.set_fullscreen(true);
    EXPECT_FALSE(pointer.shown(kStart));
    EXPECT_FALSE(pointer.shown(kStart + 1h));
}

TEST(PointerVisibility, InFullScreenShowsWhenTheMouseMovesUntilItHasBeenStillTwoSeconds) {
    PointerVisibility pointer;
    pointer.set_fullscreen(true);
    pointer.mouse_moved(kStart);
    EXPECT_TRUE(pointer.shown(kStart));
    EXPECT_TRUE(pointer.shown(kStart + 1999ms));
    EXPECT_FALSE(pointer.shown(kStart + 2s));
    // Each move starts the pause afresh.
    pointer.mouse_moved(kStart + 1500ms);
    EXPECT_TRUE(pointer.shown(kStart + 3s));
    EXPECT_FALSE(pointer.shown(kStart + 3500ms));
}

TEST(PointerVisibility, ShowsAgainOnLeavingFullScreenAndHidesAgainOnReturning) {
    PointerVisibility pointer;
    pointer.set_fullscreen(true);
    EXPECT_FALSE(pointer.shown(kStart));
    pointer.set_fullscreen(false);
    EXPECT_TRUE(pointer.shown(kStart));
    pointer.mouse_moved(kStart);
    pointer.set_fullscreen(true);
    EXPECT_FALSE(pointer.shown(kStart + 1s));
    // Staying in full screen keeps what the mouse did.
    pointer.mouse_moved(kStart + 2s);
    pointer.set_fullscreen(true);
    EXPECT_TRUE(pointer.shown(kStart + 3s));
}

}  // namespace
}  // namespace linetrail::host
