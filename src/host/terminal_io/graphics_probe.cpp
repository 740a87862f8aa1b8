#include "host/terminal_io/graphics_probe.h"

#include <cstdint>
#include <vector>

namespace linetrail::host {
namespace {

constexpr char kEsc = '\x1b';

// Where the string started at `start` (ESC _ or ESC P) ends: just past its
// ST (ESC \) or BEL; npos when it has not ended yet.
std::size_t string_end(std::string_view bytes, std::size_t start) {
    for (std::size_t i = start + 2; i < bytes.size(); ++i) {
        if (bytes[i] == '\x07') return i + 1;
        if (bytes[i] == kEsc) {
            if (i + 1 >= bytes.size()) return std::string_view::npos;
            if (bytes[i + 1] == '\\') return i + 2;
        }
    }
    return std::string_view::npos;
}

// Numbers separated by ';' (an empty one is 0).
std::vector<int> numbers_of(std::string_view parameters) {
    std::vector<int> numbers{0};
    for (const char c : parameters) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
            numbers.back() = numbers.back() * 10 + (c - '0');
        }
    }
    return numbers;
}

void read_kitty_reply(std::string_view body, GraphicsReplies& replies) {
    // "Gi=31;OK": our query's id, and no error.
    if (body.substr(0, 6) != "Gi=31;" && body.substr(0, 6) != "Gi=31,") return;
    const std::size_t message = body.find(';');
    if (message != std::string_view::npos && body.substr(message + 1) == "OK") replies.kitty = true;
}

}  // namespace

GraphicsReplies read_graphics_replies(std::string_view bytes) {
    GraphicsReplies replies;
    std::size_t i = 0;
    while (i < bytes.size() && !replies.complete) {
        if (bytes[i] != kEsc || i + 1 >= bytes.size()) {
            if (bytes[i] == kEsc) break;  // may be the start of a reply
            replies.other += bytes[i++];
            continue;
        }
        const char kind = bytes[i + 1];
        if (kind == '_' || kind == 'P') {
            const std::size_t end = string_end(bytes, i);
            if (end == std::string_view::npos) break;
            const std::size_t terminator = bytes[end - 1] == '\x07' ? 1 : 2;
            if (kind == '_') read_kitty_reply(bytes.substr(i + 2, end - terminator - (i + 2)), replies);
            i = end;
            continue;
        }
        if (kind != '[') {
            replies.other += bytes[i++];
            continue;
        }
        // A CSI sequence: parameters and intermediates up to a final byte.
        std::size_t j = i + 2;
        while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x3F) ++j;
        if (j >= bytes.size()) break;
        const std::string_view parameters = bytes.substr(i + 2, j - (i + 2));
        const char final_byte = bytes[j];
        const std::string_view whole = bytes.substr(i, j + 1 - i);
        i = j + 1;
        if (final_byte == 'c' && !parameters.empty() && parameters[0] == '?') {
            const std::vector<int> attributes = numbers_of(parameters.substr(1));
            // The first number is the terminal's class, the rest what it has.
            for (std::size_t a = 1; a < attributes.size(); ++a) {
                if (attributes[a] == 4) replies.sixel = true;
            }
            replies.complete = true;
        } else if (final_byte == 't' && !parameters.empty() && parameters[0] == '4') {
            const std::vector<int> numbers = numbers_of(parameters);
            if (numbers.size() == 3 && numbers[0] == 4) {
                replies.pixel_height = numbers[1];
                replies.pixel_width = numbers[2];
            }
        } else {
            replies.other += whole;  // a key
        }
    }
    // Keys typed after the replies are keys all the same.
    if (replies.complete) replies.other += bytes.substr(i);
    return replies;
}

std::string tmux_passthrough(std::string_view sequence) {
    std::string wrapped = "\x1bPtmux;";
    for (const char c : sequence) {
        if (c == kEsc) wrapped += kEsc;
        wrapped += c;
    }
    wrapped += "\x1b\\";
    return wrapped;
}

}  // namespace linetrail::host
