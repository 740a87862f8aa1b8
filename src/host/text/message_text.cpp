#include "host/text/message_text.h"

#include <cstdint>

namespace linetrail::host {
namespace {

void append_hex(std::string& out, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence that starts `text`, or 0.
std::size_t utf8_sequence_length(std::string_view text) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    if (code >= 0x80 && code <= 0x9F) return 0;  // C1 controls: the CSI of 8-bit terminals
    // The line and paragraph separators break a line where a page shows it.
    if (code == 0x2028 || code == 0x2029) return 0;
    // The bidirectional controls reorder the text around them: a name with
    // U+202E in it reads backwards, and the message with it.
    const bool bidirectional = code == 0x061C || code == 0x200E || code == 0x200F ||
                               (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    if (bidirectional) return 0;
    return length;
}

}  // namespace

std::string in_quotes(std::string_view text) {
    // Appended rather than "'" + ...: GCC 12 takes that for an overlapping copy.
    std::string quoted = "'";
    quoted += without_controls(text);
    quoted += '\'';
    return quoted;
}

std::string without_controls(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const auto byte = static_cast<std::uint8_t>(text[0]);
        std::size_t taken = 1;
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == 0x1B) {
            out += "\\e";
        } else if (byte == '\\') {
            // Doubled, so that a backslash and an n in the text cannot be mistaken for an escaped
            // line break.
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            append_hex(out, byte);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else if (const std::size_t length = utf8_sequence_length(text); length != 0) {
            out += text.substr(0, length);
            taken = length;
        } else {
            // Only this byte is taken, so decoding starts afresh at the next one and a valid
            // character after a stray byte is kept.
            append_hex(out, byte);
        }
        text.remove_prefix(taken);
    }
    return out;
}

}  // namespace linetrail::host
