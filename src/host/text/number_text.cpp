/*
 * Parses an unsigned number by choosing the radix from the prefix and the allowed form, then
 * requiring the whole text to be digits.
 */
#include "host/text/number_text.h"

#include <charconv>

namespace linetrail::host {

std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t maximum, NumberBase base) {
    // A bare "0x" does not count as prefixed; read as decimal, it fails below because parsing
    // stops at the x.
    const bool prefixed = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (base == NumberBase::hex_prefixed && !prefixed) return std::nullopt;
    int radix = 10;
    if (prefixed && base != NumberBase::decimal) {
        text.remove_prefix(2);
        radix = 16;
    }
    // from_chars would take a leading minus sign; a count or a word has none.
    if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
    // The error covers overflow of 64 bits as well as missing digits.
    if (error != std::errc{} || end != text.data() + text.size() || value > maximum) return std::nullopt;
    return value;
}

}  // namespace linetrail::host
