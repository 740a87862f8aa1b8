// Keys pressed in the window: what the virtual PC's keyboard gets, and the
// keys the window keeps for itself.
#include <gtest/gtest.h>

#include "host/frontends/window/sdl_key_map.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

using Kind = PhysicalKeyAction::Kind;

// Sends single key presses, each a scancode with its modifier bits, through translate_window_key
// and compares the action that comes back with the expected one. A press ends as a key word for
// the virtual PC, as something the window does itself, or as nothing. One parameterized test runs
// the whole table, a row at a time, so a wrong row fails alone. The row's `what` text both names
// its test and is printed when it fails. The function takes plain values, so the tests open no
// window and post no events.
struct WindowKeyCase {
    const char* what;
    SDL_Scancode scancode;
    // SDL's KMOD bits, in which left and right Shift, Ctrl and Alt are separate; the table uses
    // keys from both sides so that neither is forgotten.
    std::uint16_t modifiers;
    PhysicalKeyAction action;
};

// A key word holds the scan code in its high byte and the character in its low one: 0x1E61 is scan
// code 1E with 'a' (61). A key without a character has a zero low byte, as F1 does in 0x3B00.
constexpr PhysicalKeyAction key(std::uint16_t word) {
    return {Kind::key, word};
}
// Value-initialized, so it equals whatever the default member values of PhysicalKeyAction make;
// changing those defaults changes what these rows expect.
constexpr PhysicalKeyAction kNothing{};
// The window's own actions carry a word of 0: Alt+Enter is expected as the toggle alone, without
// Enter's 0x1C0D.
constexpr PhysicalKeyAction kToggle{Kind::toggle_fullscreen, 0};
constexpr PhysicalKeyAction kBreak{Kind::ctrl_break, 0};
constexpr PhysicalKeyAction kScreenshot{Kind::screenshot, 0};

class WindowKeys : public testing::TestWithParam<WindowKeyCase> {};

TEST_P(WindowKeys, BecomeTheirBiosKeyWordsOrWindowActions) {
    const WindowKeyCase& c = GetParam();
    EXPECT_EQ(translate_window_key(c.scancode, c.modifiers), c.action) << c.what;
}

// Modifiers change a key in different ways. Shift and Caps Lock alter only the character (0x1E61
// to 0x1E41), Ctrl turns A to Z into 01 to 1A, and Alt clears the character, while F1 gets a new
// scan code for each of them. Num Lock matters to pad 8 but not to the separate End key.
// Ctrl-Right has a word and Ctrl-Up has none. GoogleTest needs unique names, so each `what` must
// stay distinct after test_name.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    testing::Values(WindowKeyCase{"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, key(0x011B)},
                    WindowKeyCase{"a", SDL_SCANCODE_A, KMOD_NONE, key(0x1E61)},
                    WindowKeyCase{"right Shift A", SDL_SCANCODE_A, KMOD_RSHIFT, key(0x1E41)},
                    WindowKeyCase{"Caps Lock a", SDL_SCANCODE_A, KMOD_CAPS, key(0x1E41)},
                    WindowKeyCase{"Ctrl-C", SDL_SCANCODE_C, KMOD_LCTRL, key(0x2E03)},
                    WindowKeyCase{"right Ctrl-A", SDL_SCANCODE_A, KMOD_RCTRL, key(0x1E01)},
                    WindowKeyCase{"Alt-X", SDL_SCANCODE_X, KMOD_LALT, key(0x2D00)},
                    WindowKeyCase{"Ctrl-Z", SDL_SCANCODE_Z, KMOD_LCTRL, key(0x2C1A)},
                    WindowKeyCase{"1", SDL_SCANCODE_1, KMOD_NONE, key(0x0231)},
                    WindowKeyCase{"Shift-1", SDL_SCANCODE_1, KMOD_LSHIFT, key(0x0221)},
                    WindowKeyCase{"Shift-'", SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, key(0x2822)},
                    WindowKeyCase{"/", SDL_SCANCODE_SLASH, KMOD_NONE, key(0x352F)},
                    WindowKeyCase{"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, key(0x1C0D)},
                    WindowKeyCase{"pad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, key(0x1C0D)},
                    WindowKeyCase{"Tab", SDL_SCANCODE_TAB, KMOD_NONE, key(0x0F09)},
                    WindowKeyCase{"Shift-Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, key(0x0F00)},
                    WindowKeyCase{"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, key(0x0E08)},
                    WindowKeyCase{"Space", SDL_SCANCODE_SPACE, KMOD_NONE, key(0x3920)},
                    WindowKeyCase{"F1", SDL_SCANCODE_F1, KMOD_NONE, key(0x3B00)},
                    WindowKeyCase{"Shift-F1", SDL_SCANCODE_F1, KMOD_LSHIFT, key(0x5400)},
                    WindowKeyCase{"Ctrl-F1", SDL_SCANCODE_F1, KMOD_LCTRL, key(0x5E00)},
                    WindowKeyCase{"Alt-F1", SDL_SCANCODE_F1, KMOD_LALT, key(0x6800)},
                    WindowKeyCase{"F10", SDL_SCANCODE_F10, KMOD_NONE, key(0x4400)},
                    WindowKeyCase{"Home", SDL_SCANCODE_HOME, KMOD_NONE, key(0x4700)},
                    WindowKeyCase{"End", SDL_SCANCODE_END, KMOD_NUM, key(0x4F00)},
                    WindowKeyCase{"PgUp", SDL_SCANCODE_PAGEUP, KMOD_NONE, key(0x4900)},
                    WindowKeyCase{"PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, key(0x5100)},
                    WindowKeyCase{"Ins", SDL_SCANCODE_INSERT, KMOD_NONE, key(0x5200)},
                    WindowKeyCase{"Del", SDL_SCANCODE_DELETE, KMOD_NONE, key(0x5300)},
                    WindowKeyCase{"Up", SDL_SCANCODE_UP, KMOD_NONE, key(0x4800)},
                    WindowKeyCase{"Ctrl-Right", SDL_SCANCODE_RIGHT, KMOD_LCTRL, key(0x7400)},
                    WindowKeyCase{"Ctrl-Up", SDL_SCANCODE_UP, KMOD_LCTRL, kNothing},
                    WindowKeyCase{"pad 8 with Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM, key(0x4838)},
                    WindowKeyCase{"pad 8 without", SDL_SCANCODE_KP_8, KMOD_NONE, key(0x4800)},
                    WindowKeyCase{"pad /", SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, key(0x352F)},
                    WindowKeyCase{"a lone Shift", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, kNothing},
                    WindowKeyCase{"F12", SDL_SCANCODE_F12, KMOD_NONE, kScreenshot},
                    WindowKeyCase{"Ctrl-F12", SDL_SCANCODE_F12, KMOD_LCTRL, kScreenshot},
                    WindowKeyCase{"F11", SDL_SCANCODE_F11, KMOD_NONE, kToggle},
                    WindowKeyCase{"Shift-F11", SDL_SCANCODE_F11, KMOD_LSHIFT, kToggle},
                    WindowKeyCase{"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, kToggle},
                    WindowKeyCase{"Alt+pad Enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, kToggle},
                    WindowKeyCase{"Ctrl+Pause", SDL_SCANCODE_PAUSE, KMOD_LCTRL, kBreak},
                    WindowKeyCase{"Ctrl+Scroll Lock", SDL_SCANCODE_SCROLLLOCK, KMOD_RCTRL, kBreak},
                    WindowKeyCase{"Pause alone", SDL_SCANCODE_PAUSE, KMOD_NONE, kNothing}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
