/*
 * Resolves the name of a key to a BIOS key word or to Ctrl-Break. Single characters are left to
 * the keyboard BIOS code, which supplies the whole word, while longer names are lowercased and
 * matched here against fixed names and then as raw hexadecimal.
 */
#include "host/keys/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "host/text/number_text.h"
#include "pc/keyboard_bios.h"

namespace linetrail::host {
namespace {

// An entry is found only if its name is in lower case, as the input is lowercased before the
// comparison.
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

std::string lower_case(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

}  // namespace

std::optional<HostKey> key_from_name(std::string_view name) {
    if (name.size() == 1) {
        // Printable characters only: a control character has a name here.
        const auto character = static_cast<unsigned char>(name[0]);
        if (character < 0x20 || character > 0x7E) return std::nullopt;
        const auto word = pc::key_word_for_byte(character);
        if (!word) return std::nullopt;
        return HostKey{*word, false};
    }
    // Single characters have returned by now, so lowering the case cannot merge "a" with "A". An
    // empty name does come this way, matches nothing and ends as unknown.
    const std::string lowered = lower_case(name);
    if (lowered == "ctrl-break") return HostKey{0, true};
    for (const NamedKey& key : kNamedKeys) {
        if (key.name == lowered) return HostKey{key.word, false};
    }
    // The length limit allows four digits after the prefix, so 0x1C0D is accepted and 0x01C0D is
    // not.
    if (lowered.starts_with("0x") && lowered.size() <= 6) {
        if (const auto word = parse_unsigned(lowered, 0xFFFF, NumberBase::hex_prefixed)) {
            return HostKey{static_cast<std::uint16_t>(*word), false};
        }
    }
    return std::nullopt;
}

}  // namespace linetrail::host
