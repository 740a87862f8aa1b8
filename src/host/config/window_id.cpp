/*
 * Turns text into an id from 1 to 0xFFFFFFFF, answering empty for 0 or whatever parse_unsigned
 * refuses.
 */
#include "host/config/window_id.h"

#include "host/text/number_text.h"

namespace linetrail::host {

std::optional<unsigned long> parse_window_id(std::string_view text) {
    const auto id = parse_unsigned(text, 0xFFFFFFFF, NumberBase::decimal_or_hex);
    if (!id || *id == 0) return std::nullopt;
    return static_cast<unsigned long>(*id);
}

}  // namespace linetrail::host
