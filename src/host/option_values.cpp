/*
 * Turns the text of one option into a typed field of Options, or into a one-line refusal.
 * read_option_value finds the option by name, hands the text to the matching parser and stores the
 * result only after the parser and the range check have accepted it. steps_per_second is for
 * later, once the display is known: it settles the pace from the stored speed, in which 0 means as
 * fast as possible.
 */
#include "host/option_values.h"

#include <limits>

#include "host/clock_text.h"
#include "host/key_script.h"
#include "host/number_text.h"

namespace linetrail::host {
namespace {

// The upper limit handed to parse_unsigned, so that the casts to std::uint32_t below cannot cut a
// value short.
constexpr std::uint64_t kLargestCount = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kLargestScale = 16;

std::string expected(const std::string& option, const std::string& what, const std::string& given) {
    return "linetrail: " + option + ": expected " + what + ", got '" + given + "'";
}

std::optional<std::string> read_display(const std::string& text, DisplayKind& kind) {
    if (text == "auto") {
        kind = DisplayKind::automatic;
    } else if (text == "window") {
        kind = DisplayKind::window;
    } else if (text == "terminal") {
        kind = DisplayKind::terminal;
    } else if (text == "none") {
        kind = DisplayKind::none;
    } else {
        return expected("--display", "auto, window, terminal or none", text);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_option_value(const std::string& name, const std::string& text,
                                             Options& options) {
    if (name == "--display") return read_display(text, options.display);
    if (name == "--clock") {
        const auto clock = parse_clock(text);
        if (!clock) return expected(name, "HH:MM:SS[.CC]", text);
        options.clock = clock;
    } else if (name == "--start-mode") {
        const auto mode = parse_unsigned(text, 7, NumberBase::decimal);
        if (!mode) return expected(name, "a video mode from 0 to 7", text);
        options.start_mode = static_cast<std::uint8_t>(*mode);
    } else if (name == "--equipment") {
        const auto word = parse_unsigned(text, 0xFFFF, NumberBase::decimal_or_hex);
        if (!word) return expected(name, "a word from 0 to 65535 (decimal, or hex as 0x...)", text);
        options.equipment = static_cast<std::uint16_t>(*word);
    } else if (name == "--keys") {
        // parse_key_list explains itself through `problem`, since a list can be wrong in more ways
        // than expected() could word.
        std::string problem;
        auto keys = parse_key_list(text, problem);
        if (!keys) return "linetrail: --keys: " + problem;
        options.keys = std::move(*keys);
    } else if (name == "--stop-after") {
        const auto steps = parse_unsigned(text, kLargestCount, NumberBase::decimal);
        // The parser is given only an upper limit, so 0 has to be refused here; --speed and
        // --scale do the same.
        if (!steps || *steps == 0) return expected(name, "a number of steps from 1", text);
        options.stop_after = static_cast<std::uint32_t>(*steps);
    } else if (name == "--speed") {
        // `max` is stored as 0, so a typed 0 is refused below and the word stays the one way to
        // ask for it.
        if (text == "max") {
            options.speed = 0;
        } else {
            const auto speed = parse_unsigned(text, kLargestCount, NumberBase::decimal);
            if (!speed || *speed == 0) return expected(name, "steps per second from 1, or max", text);
            options.speed = static_cast<std::uint32_t>(*speed);
        }
    } else if (name == "--scale") {
        const auto scale = parse_unsigned(text, kLargestScale, NumberBase::decimal);
        if (!scale || *scale == 0) return expected(name, "a whole number from 1 to 16", text);
        options.front_end.scale = static_cast<int>(*scale);
    } else if (name == "--snapshot" || name == "--vram" || name == "--trace") {
        if (text.empty()) return expected(name, "a file name", text);
        (name == "--snapshot" ? options.snapshot : name == "--vram" ? options.vram : options.trace) = text;
    }
    return std::nullopt;
}

std::uint32_t steps_per_second(const Options& options, DisplayKind resolved_display) {
    // A stored 0 is not the same as an empty speed: --speed=max yields 0 even in a window, while
    // leaving the option out yields 300 there.
    if (options.speed) return *options.speed;
    return resolved_display == DisplayKind::none ? 0 : kWatchedStepsPerSecond;
}

}  // namespace linetrail::host
