// The keyboard BIOS's key words, checked against the words a PC keyboard is
// known to make.
#include "pc/keyboard_bios.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "test_name.h"

namespace linetrail::pc {
namespace {

// Each of these sets at most one flag and leaves the others at their defaults; combinations are
// written out in the table.
constexpr ShiftState kPlain{};
constexpr ShiftState kShift{.shift = true};
// Ctrl with a letter puts the letter's place in the alphabet in the low byte: Ctrl-C gives 03h and
// Ctrl-Z, the 26th, gives 1Ah. Other keys may have no Ctrl word, as with Ctrl-1 and Ctrl-Up.
constexpr ShiftState kCtrl{.ctrl = true};
// Alt is looked at before Ctrl, and its words have a zero low byte: Alt-A is 1E00h with or without
// Ctrl. On the digit row the high byte is the scan code plus 76h, so Alt-1 is 02h + 76h = 78h.
constexpr ShiftState kAlt{.alt = true};
// Caps Lock reverses Shift for a letter, so both together give a small a again, but the digit 1
// keeps its word 0231h.
constexpr ShiftState kCaps{.caps_lock = true};
// Num Lock matters on the numeric pad, where Shift reverses it. Pad 7 types 7 with either one, but
// with both it is Home again, 4700h. The separate Home key ignores both.
constexpr ShiftState kNum{.num_lock = true};

struct KeyCase {
    const char* what;
    std::uint8_t scan_code;
    ShiftState state;
    // The pad shares scan codes with other keys, so the code alone is not enough: 35h with Shift
    // is ? on the main block and / on the pad.
    KeyBlock block;
    // High byte a key code, low byte the character, or zero for a key without one. An empty
    // optional means the BIOS stores nothing for that combination, which differs from a word with
    // a zero low byte.
    std::optional<std::uint16_t> word;
};

class BiosKeyWord : public testing::TestWithParam<KeyCase> {};

TEST_P(BiosKeyWord, IsTheWordThePcKeyboardMakes) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(bios_key_word(c.scan_code, c.state, c.block), c.word) << c.what;
}

constexpr KeyBlock kMain = KeyBlock::main;
constexpr KeyBlock kPad = KeyBlock::numeric_pad;

// Function keys move to another range of high bytes with each modifier. F1 to F10 are 3Bh to 44h
// plain; Shift adds 19h, Ctrl 23h and Alt 2Dh, so F10 gives 44h, 5Dh, 67h and 71h. The first and
// last key of the range are tested so that an offset that is wrong at one end shows.
INSTANTIATE_TEST_SUITE_P(
    Keys, BiosKeyWord,
    testing::Values(
        KeyCase{"a", 0x1E, kPlain, kMain, 0x1E61}, KeyCase{"Shift-A", 0x1E, kShift, kMain, 0x1E41},
        KeyCase{"Caps Lock a", 0x1E, kCaps, kMain, 0x1E41},
        KeyCase{"Caps Lock Shift-A", 0x1E, {.shift = true, .caps_lock = true}, kMain, 0x1E61},
        KeyCase{"Ctrl-A", 0x1E, kCtrl, kMain, 0x1E01}, KeyCase{"Ctrl-C", 0x2E, kCtrl, kMain, 0x2E03},
        KeyCase{"Ctrl-Z", 0x2C, kCtrl, kMain, 0x2C1A}, KeyCase{"Alt-A", 0x1E, kAlt, kMain, 0x1E00},
        KeyCase{"Alt wins over Ctrl", 0x1E, {.ctrl = true, .alt = true}, kMain, 0x1E00},
        KeyCase{"Caps Lock leaves digits", 0x02, kCaps, kMain, 0x0231},
        KeyCase{"1", 0x02, kPlain, kMain, 0x0231}, KeyCase{"!", 0x02, kShift, kMain, 0x0221},
        KeyCase{"@", 0x03, kShift, kMain, 0x0340}, KeyCase{"Ctrl-2", 0x03, kCtrl, kMain, 0x0300},
        KeyCase{"Ctrl-6", 0x07, kCtrl, kMain, 0x071E}, KeyCase{"Ctrl-1", 0x02, kCtrl, kMain, std::nullopt},
        KeyCase{"Alt-1", 0x02, kAlt, kMain, 0x7800}, KeyCase{"Alt-0", 0x0B, kAlt, kMain, 0x8100},
        KeyCase{"Alt-=", 0x0D, kAlt, kMain, 0x8300}, KeyCase{"-", 0x0C, kPlain, kMain, 0x0C2D},
        KeyCase{"_", 0x0C, kShift, kMain, 0x0C5F}, KeyCase{"Ctrl--", 0x0C, kCtrl, kMain, 0x0C1F},
        KeyCase{"[", 0x1A, kPlain, kMain, 0x1A5B}, KeyCase{"Ctrl-[", 0x1A, kCtrl, kMain, 0x1A1B},
        KeyCase{"\"", 0x28, kShift, kMain, 0x2822}, KeyCase{"~", 0x29, kShift, kMain, 0x297E},
        KeyCase{"|", 0x2B, kShift, kMain, 0x2B7C}, KeyCase{"?", 0x35, kShift, kMain, 0x353F},
        KeyCase{"Space", 0x39, kPlain, kMain, 0x3920}, KeyCase{"Shift-Space", 0x39, kShift, kMain, 0x3920},
        KeyCase{"Esc", 0x01, kPlain, kMain, 0x011B}, KeyCase{"Shift-Esc", 0x01, kShift, kMain, 0x011B},
        KeyCase{"Alt-Esc", 0x01, kAlt, kMain, std::nullopt}, KeyCase{"Enter", 0x1C, kPlain, kMain, 0x1C0D},
        KeyCase{"Ctrl-Enter", 0x1C, kCtrl, kMain, 0x1C0A}, KeyCase{"Tab", 0x0F, kPlain, kMain, 0x0F09},
        KeyCase{"Shift-Tab", 0x0F, kShift, kMain, 0x0F00}, KeyCase{"Backspace", 0x0E, kPlain, kMain, 0x0E08},
        KeyCase{"Ctrl-Backspace", 0x0E, kCtrl, kMain, 0x0E7F}, KeyCase{"F1", 0x3B, kPlain, kMain, 0x3B00},
        KeyCase{"F10", 0x44, kPlain, kMain, 0x4400}, KeyCase{"Shift-F1", 0x3B, kShift, kMain, 0x5400},
        KeyCase{"Shift-F10", 0x44, kShift, kMain, 0x5D00}, KeyCase{"Ctrl-F1", 0x3B, kCtrl, kMain, 0x5E00},
        KeyCase{"Ctrl-F10", 0x44, kCtrl, kMain, 0x6700}, KeyCase{"Alt-F1", 0x3B, kAlt, kMain, 0x6800},
        KeyCase{"Alt-F10", 0x44, kAlt, kMain, 0x7100}, KeyCase{"Home", 0x47, kPlain, kMain, 0x4700},
        KeyCase{"End", 0x4F, kPlain, kMain, 0x4F00}, KeyCase{"PgUp", 0x49, kPlain, kMain, 0x4900},
        KeyCase{"PgDn", 0x51, kPlain, kMain, 0x5100}, KeyCase{"Ins", 0x52, kPlain, kMain, 0x5200},
        KeyCase{"Del", 0x53, kPlain, kMain, 0x5300}, KeyCase{"Up", 0x48, kPlain, kMain, 0x4800},
        KeyCase{"Left", 0x4B, kPlain, kMain, 0x4B00}, KeyCase{"Ctrl-Home", 0x47, kCtrl, kMain, 0x7700},
        KeyCase{"Ctrl-End", 0x4F, kCtrl, kMain, 0x7500}, KeyCase{"Ctrl-PgUp", 0x49, kCtrl, kMain, 0x8400},
        KeyCase{"Ctrl-PgDn", 0x51, kCtrl, kMain, 0x7600}, KeyCase{"Ctrl-Left", 0x4B, kCtrl, kMain, 0x7300},
        KeyCase{"Ctrl-Right", 0x4D, kCtrl, kMain, 0x7400},
        KeyCase{"Ctrl-Up has no word", 0x48, kCtrl, kMain, std::nullopt},
        KeyCase{"Alt-Home has no word", 0x47, kAlt, kMain, std::nullopt},
        KeyCase{"grey Home ignores Num Lock", 0x47, kNum, kMain, 0x4700},
        KeyCase{"grey Home ignores Shift", 0x47, kShift, kMain, 0x4700},
        KeyCase{"pad 7 with Num Lock", 0x47, kNum, kPad, 0x4737},
        KeyCase{"pad 7 with Shift", 0x47, kShift, kPad, 0x4737},
        KeyCase{"pad 7 with both", 0x47, {.shift = true, .num_lock = true}, kPad, 0x4700},
        KeyCase{"pad 5 without Num Lock", 0x4C, kPlain, kPad, std::nullopt},
        KeyCase{"pad 5 with Num Lock", 0x4C, kNum, kPad, 0x4C35},
        KeyCase{"pad . with Num Lock", 0x53, kNum, kPad, 0x532E},
        KeyCase{"pad 0 with Num Lock", 0x52, kNum, kPad, 0x5230},
        KeyCase{"pad *", 0x37, kShift, kPad, 0x372A}, KeyCase{"pad -", 0x4A, kPlain, kPad, 0x4A2D},
        KeyCase{"pad +", 0x4E, kShift, kPad, 0x4E2B}, KeyCase{"pad /", 0x35, kShift, kPad, 0x352F},
        KeyCase{"pad Enter", 0x1C, kPlain, kPad, 0x1C0D},
        KeyCase{"a lone Shift", 0x2A, kShift, kMain, std::nullopt},
        KeyCase{"F11 has no word here", 0x57, kPlain, kMain, std::nullopt}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

struct ByteCase {
    // A byte as a terminal or text would deliver it, to be turned back into a key press.
    std::uint8_t byte;
    std::optional<std::uint16_t> word;
};

class KeyWordForByte : public testing::TestWithParam<ByteCase> {};

// This is the opposite direction to bios_key_word: from a character to the key that makes it.
TEST_P(KeyWordForByte, IsTheKeyThatTypesIt) {
    const ByteCase& c = GetParam();
    // The conversion to int prints a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(key_word_for_byte(c.byte), c.word) << "byte " << int{c.byte};
}

// Where two keys make the same byte, the choice is fixed here. 0Dh, 09h, 08h and 1Bh go to Enter,
// Tab, Backspace and Esc rather than Ctrl-M, Ctrl-I, Ctrl-H and Ctrl-[, but 0Ah is Ctrl-J, 240Ah,
// and not Ctrl-Enter. 7Fh also becomes Backspace, so the low byte of its word is 08h and not the
// byte asked for. Bytes from 80h up have no key in the cases tried.
INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyWordForByte,
    testing::Values(ByteCase{'a', 0x1E61}, ByteCase{'A', 0x1E41}, ByteCase{'z', 0x2C7A},
                    ByteCase{'0', 0x0B30}, ByteCase{')', 0x0B29}, ByteCase{' ', 0x3920},
                    ByteCase{'~', 0x297E}, ByteCase{0x03, 0x2E03}, ByteCase{0x1A, 0x2C1A},
                    ByteCase{0x01, 0x1E01}, ByteCase{0x11, 0x1011}, ByteCase{0x0A, 0x240A},
                    ByteCase{0x0D, 0x1C0D}, ByteCase{0x09, 0x0F09}, ByteCase{0x7F, 0x0E08},
                    ByteCase{0x08, 0x0E08}, ByteCase{0x1B, 0x011B}, ByteCase{0x00, 0x0300},
                    ByteCase{0x1C, 0x2B1C}, ByteCase{0x1D, 0x1B1D}, ByteCase{0x1E, 0x071E},
                    ByteCase{0x1F, 0x0C1F}, ByteCase{0x80, std::nullopt}, ByteCase{0xE9, std::nullopt}),
    [](const auto& info) { return "byte_" + test_support::hex(info.param.byte, 2); });

// The US keyboard, row by row: the keys' scan codes, what each types, and
// what it types with Shift.
struct KeyboardRow {
    // Keys in a row have consecutive scan codes, so character i belongs to first_scan + i. In the
    // fourth row z is at index 1: 2Bh + 1 = 2Ch.
    std::uint8_t first_scan;
    const char* plain;
    // Must be as long as plain, because the loop stops at the end of plain and uses the same index
    // for both.
    const char* shifted;
};
constexpr KeyboardRow kUsKeyboard[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

TEST(KeyWordForByte, EveryPrintableCharacterIsTypedByItsKeyOnAUsKeyboard) {
    int characters = 0;
    for (const KeyboardRow& row : kUsKeyboard) {
        for (int i = 0; row.plain[i] != 0; ++i) {
            const auto scan_code = static_cast<std::uint16_t>(row.first_scan + i);
            // For Space both entries are the same character, which is then simply checked twice.
            for (const char c : {row.plain[i], row.shifted[i]}) {
                const auto byte = static_cast<std::uint8_t>(c);
                // For q, scan code 10h and character 71h make 1071h.
                EXPECT_EQ(key_word_for_byte(byte), static_cast<std::uint16_t>(scan_code << 8 | byte)) << c;
                // The same word must come out of the forward function. Shift is set just for a
                // character that differs from the plain one, so Space is tried without it.
                EXPECT_EQ(bios_key_word(static_cast<std::uint8_t>(scan_code),
                                        {.shift = c == row.shifted[i] && c != row.plain[i]}),
                          static_cast<std::uint16_t>(scan_code << 8 | byte))
                    << c;
            }
            // Space counts once, since Shift does not change it.
            characters += row.plain[i] == row.shifted[i] ? 1 : 2;
        }
    }
    // Three rows of 12 keys give 72 characters, the fourth row's 11 keys give 22 and Space gives
    // 1: 95 in total. A key left out of the table would make the sum fall short.
    EXPECT_EQ(characters, 0x7E - 0x20 + 1) << "all of printable ASCII, each once";
}

TEST(AltKeyWordForCharacter, GivesTheAltFormOfTheKey) {
    EXPECT_EQ(alt_key_word_for_character('a'), 0x1E00);
    // Letter case makes no difference, since both cases are on one key.
    EXPECT_EQ(alt_key_word_for_character('A'), 0x1E00);
    EXPECT_EQ(alt_key_word_for_character('m'), 0x3200);
    EXPECT_EQ(alt_key_word_for_character('1'), 0x7800);
    // The minus key follows the digit row's rule: 0Ch + 76h = 82h.
    EXPECT_EQ(alt_key_word_for_character('-'), 0x8200);
    // No Alt word exists for this key, so the result is empty rather than a word with a zero low
    // byte.
    EXPECT_EQ(alt_key_word_for_character(';'), std::nullopt);
    EXPECT_EQ(alt_key_word_for_character(0x7F), std::nullopt);
}

}  // namespace
}  // namespace linetrail::pc
