// The physical key table both the window and the web page read: the
// browser's names for keys reach the same key words as the window's.
#include "host/keys/physical_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "test_name.h"

namespace linetrail::host {
namespace {

using Kind = PhysicalKeyAction::Kind;

// Inserting into a set reports in its second member whether the value was new, so a usage or
// browser code listed twice fails at the repeated row. Usages have to be unique because
// translate_physical_key is told the key by its usage alone.
TEST(PhysicalKeys, EachUsageAndEachBrowserCodeNamesOneKey) {
    std::set<std::uint16_t> usages;
    std::set<std::string_view> codes;
    for (const PhysicalKey& key : physical_keys()) {
        EXPECT_TRUE(usages.insert(key.usb_usage).second) << "usage " << key.usb_usage;
        // Rows with no browser code are left out, or two of them would count as a duplicate empty
        // name.
        if (key.dom_code.empty()) continue;
        EXPECT_TRUE(codes.insert(key.dom_code).second) << key.dom_code;
        // Compares addresses: the lookup has to return this very row of the table, not an equal
        // copy.
        EXPECT_EQ(physical_key_by_dom_code(key.dom_code), &key);
    }
    // A row without a browser code holds the empty string too, and asking for it must not find
    // that row.
    EXPECT_EQ(physical_key_by_dom_code(""), nullptr);
    EXPECT_EQ(physical_key_by_dom_code("IntlBackslash"), nullptr);
}

struct BrowserKeyCase {
    const char* what;
    const char* code;  // KeyboardEvent.code
    pc::ShiftState state;
    // For a key, the word expected: Shift with KeyA gives 0x1E41, scan code 0x1E and 'A' (0x41),
    // while F1 gives 0x3B00, character 0. Cases where the press does nothing leave this as {}.
    PhysicalKeyAction action;
};

class BrowserKeys : public testing::TestWithParam<BrowserKeyCase> {};

TEST_P(BrowserKeys, BecomeTheirBiosKeyWordsOrThePagesActions) {
    const BrowserKeyCase& c = GetParam();
    const PhysicalKey* key = physical_key_by_dom_code(c.code);
    // Stops the case here, as the next line reads through the pointer.
    ASSERT_NE(key, nullptr) << c.code;
    EXPECT_EQ(translate_physical_key(key->usb_usage, c.state), c.action);
}

// Fields not named keep their defaults, so each state below differs from this one in a single
// modifier or lock.
constexpr pc::ShiftState kNone{};
constexpr pc::ShiftState kShift{.shift = true};
constexpr pc::ShiftState kCtrl{.ctrl = true};
constexpr pc::ShiftState kAlt{.alt = true};
constexpr pc::ShiftState kNumLock{.num_lock = true};

// Key words as a PC keyboard BIOS stores them (scan code high, character low).
INSTANTIATE_TEST_SUITE_P(
    Codes, BrowserKeys,
    testing::Values(BrowserKeyCase{"Esc", "Escape", kNone, {Kind::key, 0x011B}},
                    BrowserKeyCase{"a", "KeyA", kNone, {Kind::key, 0x1E61}},
                    BrowserKeyCase{"Shift A", "KeyA", kShift, {Kind::key, 0x1E41}},
                    BrowserKeyCase{"Ctrl-C", "KeyC", kCtrl, {Kind::key, 0x2E03}},
                    BrowserKeyCase{"Alt-X", "KeyX", kAlt, {Kind::key, 0x2D00}},
                    BrowserKeyCase{"Shift-'", "Quote", kShift, {Kind::key, 0x2822}},
                    BrowserKeyCase{"F1", "F1", kNone, {Kind::key, 0x3B00}},
                    BrowserKeyCase{"F10", "F10", kNone, {Kind::key, 0x4400}},
                    BrowserKeyCase{"Up", "ArrowUp", kNone, {Kind::key, 0x4800}},
                    BrowserKeyCase{"pad 7 with Num Lock", "Numpad7", kNumLock, {Kind::key, 0x4737}},
                    BrowserKeyCase{"pad Enter", "NumpadEnter", kNone, {Kind::key, 0x1C0D}},
                    BrowserKeyCase{"F11 toggles full screen", "F11", kNone, {Kind::toggle_fullscreen, 0}},
                    BrowserKeyCase{
                        "Alt+Enter toggles full screen", "Enter", kAlt, {Kind::toggle_fullscreen, 0}},
                    BrowserKeyCase{"Ctrl+Pause breaks", "Pause", kCtrl, {Kind::ctrl_break, 0}},
                    BrowserKeyCase{"Ctrl+Scroll Lock breaks", "ScrollLock", kCtrl, {Kind::ctrl_break, 0}},
                    BrowserKeyCase{"Pause alone is nothing", "Pause", kNone, {}},
                    BrowserKeyCase{"Ctrl-Up is nothing", "ArrowUp", kCtrl, {}}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
