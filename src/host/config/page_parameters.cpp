#include "host/config/page_parameters.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "host/config/option_values.h"
#include "host/text/message_text.h"

namespace linetrail::host {
namespace {

bool known(const std::string& name) {
    return std::find(std::begin(kPageParameterNames), std::end(kPageParameterNames), name) !=
           std::end(kPageParameterNames);
}

// The option checks speak of "linetrail: --clock: ..."; on the page the
// parameter is named as the address writes it.
std::string as_page_message(std::string message) {
    constexpr std::string_view kProgram = "linetrail: ";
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
                   " (the page takes clock, keys, stop-after, speed, start-mode and equipment)";
        }
        const auto same_name = [&name](const auto& parameter) { return parameter.first == name; };
        if (std::any_of(given.begin(), at, same_name)) return name + " given more than once";
        const OptionDefinition* option = find_option("--" + name);
        if (auto refusal = read_option_value(*option, at->second, options)) {
            return as_page_message(std::move(*refusal));
        }
    }
    return options;
}

}  // namespace linetrail::host
