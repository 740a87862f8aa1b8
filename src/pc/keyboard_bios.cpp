/*
 * Translates keys into BIOS key words, with the scan code in the high byte and the character in
 * the low byte. There are two ways in: bios_key_word starts from a scan code and shift state,
 * while key_word_for_byte and alt_key_word_for_character start from a character and search the
 * same tables backwards for its key. The tables group keys by how the shift state affects them,
 * and letters, Tab and the function keys are worked out by rule. No state is kept, and an empty
 * result means the combination has no word.
 */
#include "pc/keyboard_bios.h"

#include <array>

namespace linetrail::pc {
namespace {

// One key of the typewriter block: what it types, and its Ctrl and Alt words
// where the BIOS has one (0: none).
struct TypingKey {
    std::uint8_t scan;
    char plain;
    char shifted;
    std::uint16_t ctrl;
    std::uint16_t alt;
};

// Letters have a regular Ctrl (codes 1..26) and Alt (character 0) form, so
// they are not listed here but worked out below.
constexpr std::array kTypingKeys{
    TypingKey{0x02, '1', '!', 0, 0x7800},      TypingKey{0x03, '2', '@', 0x0300, 0x7900},
    TypingKey{0x04, '3', '#', 0, 0x7A00},      TypingKey{0x05, '4', '$', 0, 0x7B00},
    TypingKey{0x06, '5', '%', 0, 0x7C00},      TypingKey{0x07, '6', '^', 0x071E, 0x7D00},
    TypingKey{0x08, '7', '&', 0, 0x7E00},      TypingKey{0x09, '8', '*', 0, 0x7F00},
    TypingKey{0x0A, '9', '(', 0, 0x8000},      TypingKey{0x0B, '0', ')', 0, 0x8100},
    TypingKey{0x0C, '-', '_', 0x0C1F, 0x8200}, TypingKey{0x0D, '=', '+', 0, 0x8300},
    TypingKey{0x1A, '[', '{', 0x1A1B, 0},      TypingKey{0x1B, ']', '}', 0x1B1D, 0},
    TypingKey{0x27, ';', ':', 0, 0},           TypingKey{0x28, '\'', '"', 0, 0},
    TypingKey{0x29, '`', '~', 0, 0},           TypingKey{0x2B, '\\', '|', 0x2B1C, 0},
    TypingKey{0x33, ',', '<', 0, 0},           TypingKey{0x34, '.', '>', 0, 0},
    TypingKey{0x35, '/', '?', 0, 0},           TypingKey{0x39, ' ', ' ', 0x3920, 0x3920},
};

// The letters in scan-code order, three rows of the board.
struct LetterRow {
    std::uint8_t first_scan;
    const char* letters;
};
// A letter's scan code is its row's first code plus its position: c is at index 2 of the row
// starting at 2Ch, so 2Eh.
constexpr std::array kLetterRows{
    LetterRow{0x10, "qwertyuiop"},
    LetterRow{0x1E, "asdfghjkl"},
    LetterRow{0x2C, "zxcvbnm"},
};

// Keys whose words are the same with or without Shift.
struct FixedKey {
    std::uint8_t scan;
    std::uint16_t plain;
    std::uint16_t ctrl;
};
constexpr std::array kFixedKeys{
    FixedKey{scan::kEscape, 0x011B, 0x011B},
    FixedKey{scan::kBackspace, 0x0E08, 0x0E7F},
    FixedKey{scan::kEnter, 0x1C0D, 0x1C0A},
};

// The cursor and editing keys: their word without digits, the digit the
// numeric pad types instead, and the Ctrl word (0: none).
struct CursorKey {
    std::uint8_t scan;
    char digit;
    std::uint16_t ctrl;
};
// Without digits the word is the scan code with character 0, so it needs no column: Home is 4700h.
constexpr std::array kCursorKeys{
    CursorKey{scan::kHome, '7', 0x7700},     CursorKey{scan::kUp, '8', 0},
    CursorKey{scan::kPageUp, '9', 0x8400},   CursorKey{scan::kLeft, '4', 0x7300},
    CursorKey{scan::kPadCentre, '5', 0},     CursorKey{scan::kRight, '6', 0x7400},
    CursorKey{scan::kEnd, '1', 0x7500},      CursorKey{scan::kDown, '2', 0},
    CursorKey{scan::kPageDown, '3', 0x7600}, CursorKey{scan::kInsert, '0', 0},
    CursorKey{scan::kDelete, '.', 0},
};

constexpr std::uint16_t word(std::uint8_t scan_code, std::uint8_t character) {
    return static_cast<std::uint16_t>(scan_code << 8 | character);
}

// Turns the tables' 0 entries into an empty result, so that 0 never leaves as a key word.
std::optional<std::uint16_t> some(std::uint16_t value) {
    if (value == 0) return std::nullopt;
    return value;
}

// The order of the tests gives Alt priority over Ctrl, and Ctrl over Shift. For c the results are
// 2E00h with Alt, 2E03h with Ctrl ('c' - 'a' + 1 = 3) and 2E63h plain.
std::optional<std::uint16_t> letter_word(std::uint8_t scan_code, char lower, ShiftState state) {
    if (state.alt) return word(scan_code, 0);
    if (state.ctrl) return word(scan_code, static_cast<std::uint8_t>(lower - 'a' + 1));
    // Shift and Caps Lock cancel out, so both together type a lower-case letter.
    const bool upper = state.shift != state.caps_lock;
    return word(scan_code, static_cast<std::uint8_t>(upper ? lower - 'a' + 'A' : lower));
}

// Alt has no word for these keys in either block, and the Ctrl word does not depend on the block
// or on Num Lock.
std::optional<std::uint16_t> cursor_key_word(const CursorKey& key, ShiftState state, KeyBlock block) {
    if (state.alt) return std::nullopt;
    if (state.ctrl) return some(key.ctrl);
    // Shift reverses Num Lock, but only on the pad. Pad 7 gives 4737h with Num Lock alone and
    // 4700h with Num Lock and Shift together.
    const bool digits = block == KeyBlock::numeric_pad && state.num_lock != state.shift;
    if (digits) return word(key.scan, static_cast<std::uint8_t>(key.digit));
    if (key.scan == scan::kPadCentre) return std::nullopt;  // the pad's 5 has no cursor meaning
    return word(key.scan, 0);
}

// Finds the key that types `character`, plain or shifted.
std::uint8_t scan_code_typing(std::uint8_t character) {
    // Both characters of a key lead to the same scan code: '1' and '!' each give 02h.
    for (const TypingKey& key : kTypingKeys) {
        if (static_cast<std::uint8_t>(key.plain) == character ||
            static_cast<std::uint8_t>(key.shifted) == character) {
            return key.scan;
        }
    }
    // The rows hold lower-case letters only, so capitals are folded before the search.
    const std::uint8_t lower = (character >= 'A' && character <= 'Z') ? character - 'A' + 'a' : character;
    for (const LetterRow& row : kLetterRows) {
        for (int i = 0; row.letters[i] != 0; ++i) {
            if (static_cast<std::uint8_t>(row.letters[i]) == lower) {
                return static_cast<std::uint8_t>(row.first_scan + i);
            }
        }
    }
    // No key in the tables has scan code 0, so callers can take it to mean not found.
    return 0;
}

}  // namespace

std::optional<std::uint16_t> bios_key_word(std::uint8_t scan_code, ShiftState state, KeyBlock block) {
    for (const LetterRow& row : kLetterRows) {
        for (int i = 0; row.letters[i] != 0; ++i) {
            if (row.first_scan + i == scan_code) return letter_word(scan_code, row.letters[i], state);
        }
    }
    // The pad has to be handled before the typing keys because its slash shares 35h with the main
    // one: there Shift would give '?', while here it stays '/'. Pad keys not in this switch, such
    // as Enter, go on to the tables below.
    if (block == KeyBlock::numeric_pad) {
        // The pad's own keys type the same character whatever Shift says.
        switch (scan_code) {
            case scan::kPadStar:
                return state.alt || state.ctrl ? std::nullopt : some(word(scan_code, '*'));
            case scan::kPadMinus:
                return state.alt || state.ctrl ? std::nullopt : some(word(scan_code, '-'));
            case scan::kPadPlus:
                return state.alt || state.ctrl ? std::nullopt : some(word(scan_code, '+'));
            case 0x35:
                return state.alt || state.ctrl ? std::nullopt : some(word(scan_code, '/'));
            default:
                break;
        }
    }
    for (const TypingKey& key : kTypingKeys) {
        if (key.scan != scan_code) continue;
        // A key can lack either word: '[' has a Ctrl word, 1A1Bh, but its Alt entry is 0 and gives
        // nothing.
        if (state.alt) return some(key.alt);
        if (state.ctrl) return some(key.ctrl);
        return word(scan_code, static_cast<std::uint8_t>(state.shift ? key.shifted : key.plain));
    }
    for (const FixedKey& key : kFixedKeys) {
        if (key.scan != scan_code) continue;
        if (state.alt) return std::nullopt;
        return state.ctrl ? key.ctrl : key.plain;
    }
    // Tab is kept out of the fixed keys because Shift changes it: 0F09h plain, 0F00h with Shift.
    if (scan_code == scan::kTab) {
        if (state.alt || state.ctrl) return std::nullopt;
        return state.shift ? word(scan::kTab, 0) : word(scan::kTab, '\t');
    }
    if (scan_code >= scan::kF1 && scan_code <= scan::kF10) {
        // Each shift state has its own run of ten codes, counted from F1. F3 has index 2, so it
        // gives 3D00h plain, 5600h with Shift, 6000h with Ctrl and 6A00h with Alt.
        const int index = scan_code - scan::kF1;
        if (state.alt) return word(static_cast<std::uint8_t>(0x68 + index), 0);
        if (state.ctrl) return word(static_cast<std::uint8_t>(0x5E + index), 0);
        if (state.shift) return word(static_cast<std::uint8_t>(0x54 + index), 0);
        return word(scan_code, 0);
    }
    for (const CursorKey& key : kCursorKeys) {
        if (key.scan == scan_code) return cursor_key_word(key, state, block);
    }
    // These three exist only on the pad, so a caller that left the block at main still gets their
    // words. The second call returns from the pad switch, so it goes no deeper.
    if (scan_code == scan::kPadStar || scan_code == scan::kPadMinus || scan_code == scan::kPadPlus) {
        return bios_key_word(scan_code, state, KeyBlock::numeric_pad);
    }
    return std::nullopt;
}

std::optional<std::uint16_t> key_word_for_byte(std::uint8_t byte) {
    // These bytes need fixed answers: 08h, 09h and 0Dh also lie in the Ctrl-letter range below and
    // would otherwise come out as Ctrl-H, Ctrl-I and Ctrl-M.
    switch (byte) {
        case 0x00:
            return 0x0300;  // Ctrl-2 (Ctrl-@, Ctrl-Space on most terminals)
        case 0x08:          // what many terminals send for Backspace
        case 0x7F:
            return 0x0E08;
        case 0x09:
            return 0x0F09;
        case 0x0D:
            return 0x1C0D;
        case 0x1B:
            return 0x011B;
        case 0x1C:
            return 0x2B1C;
        case 0x1D:
            return 0x1B1D;
        case 0x1E:
            return 0x071E;
        case 0x1F:
            return 0x0C1F;
        default:
            break;
    }
    // Byte 3 becomes 'c', whose scan code 2Eh gives 2E03h. All 26 letters are in the rows, so the
    // search cannot fail here.
    if (byte >= 0x01 && byte <= 0x1A) {
        const std::uint8_t scan_code = scan_code_typing(static_cast<std::uint8_t>('a' + byte - 1));
        return word(scan_code, byte);
    }
    // The byte itself becomes the low half, so case and shifted characters survive: 'A' gives
    // 1E41h and 'a' gives 1E61h.
    if (byte >= 0x20 && byte <= 0x7E) {
        const std::uint8_t scan_code = scan_code_typing(byte);
        if (scan_code != 0) return word(scan_code, byte);
    }
    return std::nullopt;
}

// Only the key counts, not which of its characters was sent, so '1' and '!' both give 7800h. A key
// without an Alt word, such as ';', gives nothing.
std::optional<std::uint16_t> alt_key_word_for_character(std::uint8_t character) {
    const std::uint8_t scan_code = scan_code_typing(character);
    if (scan_code == 0) return std::nullopt;
    return bios_key_word(scan_code, ShiftState{.alt = true});
}

}  // namespace linetrail::pc
