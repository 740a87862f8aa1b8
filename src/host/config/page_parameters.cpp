/*
 * Turns the name and value pairs of a page address into Options, or into one line of refusal. The
 * pairs are taken in order and the first bad one ends the reading, so half-filled options are
 * never returned. The run parameter is read here; the other accepted names go through the command
 * line's option table, and its refusals are reworded for the page.
 */
#include "host/config/page_parameters.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "host/config/option_values.h"
#include "host/text/message_text.h"

namespace linetrail::host {
namespace {

bool known(const std::string& name) {
    return name == kRunParameterName ||
           std::find(std::begin(kPageParameterNames), std::end(kPageParameterNames), name) !=
               std::end(kPageParameterNames);
}

// "05" or "5": the clock 00:00:05. Empty when the text is accepted.
std::string read_run(const std::string& text, Options& options) {
    const bool digits = !text.empty() && text.size() <= 2 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    int seconds = 0;
    // Refused text is swapped for an empty string, so seconds stays 0; "42" goes 4, then 4 * 10 +
    // 2.
    for (const char digit : digits ? text : "") seconds = seconds * 10 + (digit - '0');
    // Two digits can reach 99, so 60 to 99 are refused here, before the narrowing cast.
    if (!digits || seconds > 59) return "expected a run from 00 to 59, got " + in_quotes(text);
    options.clock = pc::TimeOfDay{0, 0, static_cast<std::uint8_t>(seconds), 0};
    return {};
}

// The option checks speak of "linetrail: --clock: ..."; on the page the
// parameter is named as the address writes it.
std::string as_page_message(std::string message) {
    constexpr std::string_view kProgram = "linetrail: ";
    // The program's name goes first, since only then can the dashes stand at the start:
    // "linetrail: --clock: x" ends as "clock: x".
    if (message.starts_with(kProgram)) message.erase(0, kProgram.size());
    if (message.starts_with("--")) message.erase(0, 2);
    return message;
}

}  // namespace

std::variant<Options, std::string> read_page_parameters(const PageParameters& given) {
    Options options;
    // No display to choose on the page; the default pace is the watched one.
    options.display = DisplayKind::window;
    for (auto at = given.begin(); at != given.end(); ++at) {
        const std::string& name = at->first;
        if (!known(name)) {
            return "unknown parameter " + in_quotes(name) +
                   " (the page takes run, clock, keys, stop-after, speed, start-mode, equipment and look)";
        }
        const auto same_name = [&name](const auto& parameter) { return parameter.first == name; };
        if (std::any_of(given.begin(), at, same_name)) return name + " given more than once";
        const auto picks_the_run = [](const auto& parameter) {
            return parameter.first == kRunParameterName || parameter.first == "clock";
        };
        // Comes after the repeat check, so run given twice is called a repeat, not a clash with
        // clock.
        if (picks_the_run(*at) && std::any_of(given.begin(), at, picks_the_run)) {
            return "run and clock both pick the run: give one of them";
        }
        if (name == kRunParameterName) {
            if (auto refusal = read_run(at->second, options); !refusal.empty()) return "run: " + refusal;
            continue;
        }
        // The result is used unchecked below, so each name in kPageParameterNames must be an
        // option's name less its dashes.
        const OptionDefinition* option = find_option("--" + name);
        if (auto refusal = read_option_value(*option, at->second, options)) {
            return as_page_message(std::move(*refusal));
        }
    }
    return options;
}

}  // namespace linetrail::host
