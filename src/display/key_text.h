// The text of one key as the keyboard service hands it over: empty, one
// character code, or 0 followed by the scan code of an extended key.
#pragma once

#include <cstdint>

namespace linetrail {

struct KeyText {
    std::uint8_t length;  // 0, 1 or 2
    std::uint8_t bytes[2];
};

constexpr bool operator==(const KeyText& a, const KeyText& b) {
    if (a.length != b.length) return false;
    for (std::uint8_t i = 0; i < a.length; ++i) {
        if (a.bytes[i] != b.bytes[i]) return false;
    }
    return true;
}

constexpr KeyText kEmptyKeyText{0, {0, 0}};
constexpr KeyText one_byte_text(std::uint8_t code) {
    return KeyText{1, {code, 0}};
}
constexpr KeyText extended_key_text(std::uint8_t scan) {
    return KeyText{2, {0, scan}};
}

}  // namespace linetrail
