// The keyboard BIOS's translation of a key press into the key word it stores
// in its buffer (scan code high, character low), for a US keyboard. Both
// front ends build on it: the window from physical keys, the terminal from the
// bytes a terminal sends.
#pragma once

#include <cstdint>
#include <optional>

namespace linetrail::pc {

// The shift state the BIOS looks at when it translates a key. Alt wins over
// Ctrl, and Ctrl over Shift, as in the BIOS.
struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps_lock = false;
    bool num_lock = false;
};

// Scan codes (set 1) of the keys that have names rather than characters.
namespace scan {
constexpr std::uint8_t kEscape = 0x01;
constexpr std::uint8_t kBackspace = 0x0E;
constexpr std::uint8_t kTab = 0x0F;
constexpr std::uint8_t kEnter = 0x1C;
constexpr std::uint8_t kSpace = 0x39;
constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are 3Bh..44h
constexpr std::uint8_t kF10 = 0x44;
constexpr std::uint8_t kHome = 0x47;
constexpr std::uint8_t kUp = 0x48;
constexpr std::uint8_t kPageUp = 0x49;
constexpr std::uint8_t kPadMinus = 0x4A;
constexpr std::uint8_t kLeft = 0x4B;
constexpr std::uint8_t kPadCentre = 0x4C;
constexpr std::uint8_t kRight = 0x4D;
constexpr std::uint8_t kPadPlus = 0x4E;
constexpr std::uint8_t kEnd = 0x4F;
constexpr std::uint8_t kDown = 0x50;
constexpr std::uint8_t kPageDown = 0x51;
constexpr std::uint8_t kInsert = 0x52;
constexpr std::uint8_t kDelete = 0x53;
constexpr std::uint8_t kPadStar = 0x37;
}  // namespace scan

// Where a key sits: the cursor and editing keys exist twice on a full
// keyboard. The separate grey keys ignore Num Lock and Shift; the ones on the
// numeric pad give digits when Num Lock (or Shift, but not both) is on.
enum class KeyBlock { main, numeric_pad };

// The key word for `scan_code` pressed in `state`, or nothing when the BIOS
// stores no word for that combination (Ctrl-Up, Alt-Tab, a lone Shift...).
std::optional<std::uint16_t> bios_key_word(std::uint8_t scan_code, ShiftState state,
                                           KeyBlock block = KeyBlock::main);

// The key word a terminal's byte stands for when it arrives on its own: a
// printable ASCII character as typed on a US keyboard (a shifted character
// shares its key's scan code), or a control code as Ctrl with a key (3 is
// Ctrl-C, 2E03h; 26 is Ctrl-Z, 2C1Ah). Carriage return is Enter, 127 and 8
// are Backspace, 9 is Tab, 27 is Esc. Nothing for bytes 128 and up.
std::optional<std::uint16_t> key_word_for_byte(std::uint8_t byte);

// The Alt form of the key that types `character` (Alt-A is 1E00h, Alt-1 7800h),
// for terminals that send Alt as an Esc in front of the character.
std::optional<std::uint16_t> alt_key_word_for_character(std::uint8_t character);

}  // namespace linetrail::pc
