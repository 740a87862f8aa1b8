/*
 * Turns the name of a key into a BIOS key word, with the scan code in the high byte and the
 * character in the low one. A name of one character is looked up among the printable keys and
 * keeps its case. A longer one is lowercased, then tried as Ctrl-Break, as an entry of the name
 * table and last as a raw hexadecimal word. The first form that fits wins, and a name that fits
 * none gives an empty result.
 */
#include "host/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "host/number_text.h"

namespace linetrail::host {
namespace {

// Names have to be stored in lower case, because they are compared with lowercased input. Keys
// that make no character, such as f1 (0x3B00), have a low byte of 0.
struct NamedKey {
    std::string_view name;
    std::uint16_t word;
};

// Keys whose word is not simply scan code and character of a printable key.
constexpr std::array kNamedKeys{
    NamedKey{"esc", 0x011B},       NamedKey{"enter", 0x1C0D}, NamedKey{"tab", 0x0F09},
    NamedKey{"backspace", 0x0E08}, NamedKey{"space", 0x3920}, NamedKey{"comma", 0x332C},
    NamedKey{"ctrl-c", 0x2E03},    NamedKey{"f1", 0x3B00},    NamedKey{"f2", 0x3C00},
    NamedKey{"f3", 0x3D00},        NamedKey{"f4", 0x3E00},    NamedKey{"f5", 0x3F00},
    NamedKey{"f6", 0x4000},        NamedKey{"f7", 0x4100},    NamedKey{"f8", 0x4200},
    NamedKey{"f9", 0x4300},        NamedKey{"f10", 0x4400},   NamedKey{"up", 0x4800},
    NamedKey{"down", 0x5000},      NamedKey{"left", 0x4B00},  NamedKey{"right", 0x4D00},
    NamedKey{"home", 0x4700},      NamedKey{"end", 0x4F00},   NamedKey{"pgup", 0x4900},
    NamedKey{"pgdn", 0x5100},      NamedKey{"ins", 0x5200},   NamedKey{"del", 0x5300},
};

// Scan codes of the printable keys, row by row as the keys sit on the board;
// each key is listed with its unshifted and its shifted character.
struct KeyCap {
    char plain;
    char shifted;
    std::uint8_t scan;
};
constexpr std::array kKeyCaps{
    KeyCap{'`', '~', 0x29},  KeyCap{'1', '!', 0x02}, KeyCap{'2', '@', 0x03}, KeyCap{'3', '#', 0x04},
    KeyCap{'4', '$', 0x05},  KeyCap{'5', '%', 0x06}, KeyCap{'6', '^', 0x07}, KeyCap{'7', '&', 0x08},
    KeyCap{'8', '*', 0x09},  KeyCap{'9', '(', 0x0A}, KeyCap{'0', ')', 0x0B}, KeyCap{'-', '_', 0x0C},
    KeyCap{'=', '+', 0x0D},  KeyCap{'q', 'Q', 0x10}, KeyCap{'w', 'W', 0x11}, KeyCap{'e', 'E', 0x12},
    KeyCap{'r', 'R', 0x13},  KeyCap{'t', 'T', 0x14}, KeyCap{'y', 'Y', 0x15}, KeyCap{'u', 'U', 0x16},
    KeyCap{'i', 'I', 0x17},  KeyCap{'o', 'O', 0x18}, KeyCap{'p', 'P', 0x19}, KeyCap{'[', '{', 0x1A},
    KeyCap{']', '}', 0x1B},  KeyCap{'a', 'A', 0x1E}, KeyCap{'s', 'S', 0x1F}, KeyCap{'d', 'D', 0x20},
    KeyCap{'f', 'F', 0x21},  KeyCap{'g', 'G', 0x22}, KeyCap{'h', 'H', 0x23}, KeyCap{'j', 'J', 0x24},
    KeyCap{'k', 'K', 0x25},  KeyCap{'l', 'L', 0x26}, KeyCap{';', ':', 0x27}, KeyCap{'\'', '"', 0x28},
    KeyCap{'\\', '|', 0x2B}, KeyCap{'z', 'Z', 0x2C}, KeyCap{'x', 'X', 0x2D}, KeyCap{'c', 'C', 0x2E},
    KeyCap{'v', 'V', 0x2F},  KeyCap{'b', 'B', 0x30}, KeyCap{'n', 'N', 0x31}, KeyCap{'m', 'M', 0x32},
    KeyCap{',', '<', 0x33},  KeyCap{'.', '>', 0x34}, KeyCap{'/', '?', 0x35}, KeyCap{' ', ' ', 0x39},
};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7F would be where char is signed.
std::string lower_case(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

}  // namespace

// Looks at both characters of a key, so 'a' and 'A' both give 0x1E. The result 0 means that no
// listed key makes the character.
std::uint8_t scan_code_of(char character) {
    for (const KeyCap& cap : kKeyCaps) {
        if (cap.plain == character || cap.shifted == character) return cap.scan;
    }
    return 0;
}

std::optional<HostKey> key_from_name(std::string_view name) {
    if (name.size() == 1) {
        const std::uint8_t scan = scan_code_of(name[0]);
        if (scan == 0) return std::nullopt;
        // The character goes in as typed, which keeps the shifted and unshifted keys apart: 'a'
        // gives 0x1E61 and 'A' gives 0x1E41.
        return HostKey{static_cast<std::uint16_t>(scan << 8 | static_cast<unsigned char>(name[0])), false};
    }
    const std::string lowered = lower_case(name);
    if (lowered == "ctrl-break") return HostKey{0, true};
    for (const NamedKey& key : kNamedKeys) {
        if (key.name == lowered) return HostKey{key.word, false};
    }
    // Six characters are the prefix and four digits, as many as a 16-bit word can need. A longer
    // spelling such as 0x01C0D is refused, although its value would fit.
    if (lowered.starts_with("0x") && lowered.size() <= 6) {
        if (const auto word = parse_unsigned(lowered, 0xFFFF, NumberBase::hex_prefixed)) {
            return HostKey{static_cast<std::uint16_t>(*word), false};
        }
    }
    return std::nullopt;
}

}  // namespace linetrail::host
