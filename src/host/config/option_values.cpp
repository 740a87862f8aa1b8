#include "host/config/option_values.h"

namespace linetrail::host {

const OptionDefinition* find_option(std::string_view name) {
    for (const OptionDefinition& definition : option_definitions()) {
        if (definition.spelled(name)) return &definition;
    }
    return nullptr;
}

std::optional<std::string> read_option_value(const OptionDefinition& option, const std::string& text,
                                             Options& options) {
    const std::string prefix = "linetrail: " + option.long_name() + ": ";
    if (text.empty() && option.kind == OptionDefinition::Kind::value) {
        // Said as the reader says it when it has words for it ("expected a
        // file name, got ''"); an empty value is no value in any case.
        Options ignored;
        const std::string refusal = option.read(text, ignored);
        return prefix + (refusal.empty() ? "a value is needed" : refusal);
    }
    std::string refusal = option.read(text, options);
    if (refusal.empty()) return std::nullopt;
    return prefix + refusal;
}

std::uint32_t steps_per_second(const Options& options, DisplayKind resolved_display) {
    if (options.speed) return *options.speed;
    return resolved_display == DisplayKind::none ? 0 : kWatchedStepsPerSecond;
}

}  // namespace linetrail::host
