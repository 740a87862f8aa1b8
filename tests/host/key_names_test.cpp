/*
 * Checks that key_from_name turns a typed key name into the 16-bit word a PC keyboard's BIOS would
 * deliver, into the Ctrl-Break flag, or into nothing. A table of names and words drives the
 * accepted cases, a list of bad names the refused ones, and a sweep over printable ASCII catches
 * characters the table leaves out. The tests share only that constant table, so their order does
 * not matter.
 */
#include "host/keys/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace linetrail::host {
namespace {

struct NamedWord {
    const char* name;
    std::uint16_t word;
};

// Key words as a PC keyboard's BIOS delivers them: scan code high, character low.
const NamedWord kKeyWords[] = {
    {"esc", 0x011B},
    {"enter", 0x1C0D},
    {"tab", 0x0F09},
    {"backspace", 0x0E08},
    {"space", 0x3920},
    {"comma", 0x332C},
    {"ctrl-c", 0x2E03},
    {"f1", 0x3B00},
    {"f2", 0x3C00},
    {"f5", 0x3F00},
    {"f9", 0x4300},
    {"f10", 0x4400},
    {"up", 0x4800},
    {"down", 0x5000},
    {"left", 0x4B00},
    {"right", 0x4D00},
    {"home", 0x4700},
    {"end", 0x4F00},
    {"pgup", 0x4900},
    {"pgdn", 0x5100},
    {"ins", 0x5200},
    {"del", 0x5300},
    {"ESC", 0x011B},
    {"F10", 0x4400},
    {"PgDn", 0x5100},
    // Letters: the key's scan code with the character typed.
    {"a", 0x1E61},
    {"A", 0x1E41},
    {"q", 0x1071},
    {"m", 0x326D},
    {"z", 0x2C7A},
    {"Z", 0x2C5A},
    {"c", 0x2E63},
    // Digits and their shifted characters share the key.
    {"1", 0x0231},
    {"!", 0x0221},
    {"0", 0x0B30},
    {")", 0x0B29},
    {"9", 0x0A39},
    // Punctuation, unshifted and shifted.
    {"-", 0x0C2D},
    {"_", 0x0C5F},
    {"=", 0x0D3D},
    {"+", 0x0D2B},
    {"[", 0x1A5B},
    {"}", 0x1B7D},
    {";", 0x273B},
    {":", 0x273A},
    {"'", 0x2827},
    {"\"", 0x2822},
    {"`", 0x2960},
    {"~", 0x297E},
    {"\\", 0x2B5C},
    {"|", 0x2B7C},
    {"<", 0x333C},
    {".", 0x342E},
    {">", 0x343E},
    {"/", 0x352F},
    {"?", 0x353F},
    {" ", 0x3920},
    // Raw key words pass through as given.
    {"0x011B", 0x011B},
    {"0x0000", 0x0000},
    {"0xffff", 0xFFFF},
    {"0X1c0d", 0x1C0D},
    {"0x1b", 0x001B},
};

// Named keys ignore case, so "esc" and "ESC" give one word, but single characters do not: "a" is
// 0x1E61 and "A" is 0x1E41, the same scan code 0x1E with two characters.
TEST(KeyNames, NamesGiveTheKeyWordsOfAPcKeyboard) {
    for (const NamedWord& entry : kKeyWords) {
        SCOPED_TRACE(entry.name);
        const auto key = key_from_name(entry.name);
        // An empty optional must end the test here, since the lines below dereference it.
        ASSERT_TRUE(key.has_value());
        EXPECT_FALSE(key->ctrl_break);
        EXPECT_EQ(key->word, entry.word);
    }
}

TEST(KeyNames, CtrlBreakIsTheBreakPathNotAKeyWord) {
    for (const char* name : {"ctrl-break", "Ctrl-Break"}) {
        SCOPED_TRACE(name);
        const auto key = key_from_name(name);
        ASSERT_TRUE(key.has_value());
        EXPECT_TRUE(key->ctrl_break);
    }
}

// "0x12345" needs more than 16 bits, "0x" has no digits, and "1b" has no prefix and is longer than
// one character.
TEST(KeyNames, UnknownNamesAreRefused) {
    for (const char* name : {"", "escape", "f0", "f11", "f12", "ctrl", "ctrl-", "0x", "0x12345", "0xg0",
                             "0x-1", "ab", "\t", "\x7f", "\x01", "\xe9", "1b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(key_from_name(name).has_value());
    }
}

TEST(KeyNames, EveryPrintableCharacterIsAKeyThatTypesIt) {
    for (int c = 0x20; c < 0x7F; ++c) {
        SCOPED_TRACE(c);
        const auto key = key_from_name(std::string(1, static_cast<char>(c)));
        ASSERT_TRUE(key.has_value());
        // The low byte is the character and the high byte the scan code: 0x1E61 for 'a' splits
        // into 0x61 and 0x1E.
        EXPECT_EQ(key->word & 0xFF, c);
        EXPECT_NE(key->word >> 8, 0);
    }
}

}  // namespace
}  // namespace linetrail::host
