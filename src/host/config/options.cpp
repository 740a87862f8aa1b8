#include "host/config/options.h"

#include <getopt.h>

#include <forward_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/config/option_values.h"
#include "host/text/message_text.h"

namespace linetrail::host {
namespace {

// getopt_long answers a long option with its entry's number plus this, above
// every short option's character.
constexpr int kFirstLongCode = 256;

// getopt's tables, made from the option definitions once.
struct GetoptTables {
    std::string short_options = "-:";     // non-options in order, ':' for a missing value
    std::vector<std::string> full_names;  // each definition's "--clock"
    std::vector<option> long_options;     // "clock", inside full_names
    const OptionDefinition* short_definitions[256] = {};
};

GetoptTables tables_of(std::span<const OptionDefinition> definitions) {
    GetoptTables tables;
    tables.full_names.reserve(definitions.size());  // never moved once getopt points into them
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const std::string& full_name = tables.full_names.emplace_back(definitions[i].long_name());
        const bool valued = definitions[i].kind == OptionDefinition::Kind::value;
        tables.long_options.push_back({full_name.c_str() + 2, valued ? required_argument : no_argument,
                                       nullptr, kFirstLongCode + static_cast<int>(i)});
        for (const std::string_view name : definitions[i].spellings()) {
            if (!name.starts_with("--") && name.size() == 2) {
                tables.short_options.append(1, name[1]).append(valued ? ":" : "");
                tables.short_definitions[static_cast<unsigned char>(name[1])] = &definitions[i];
            }
        }
    }
    tables.long_options.push_back({});
    return tables;
}

// A value taken from the next argument that looks like an option ("--vram
// --stop-after=100") is far more likely a forgotten value than a file
// named so. "-" alone and negative numbers are values.
bool looks_like_an_option(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-' && (argument[1] < '0' || argument[1] > '9');
}

// "--name" or "--name=...": getopt_long also takes unambiguous prefixes
// ("--disp"), which would break scripts once a longer option shares one.
bool spelled_in_full(std::string_view argument, std::string_view name) {
    return argument.starts_with(name) && (argument.size() == name.size() || argument[name.size()] == '=');
}

// Screensaver mode (--root, --window-id): the picture goes into a window
// that is not ours, so nothing that belongs to a window of our own or to
// another display goes with it. A settings dialog's preview adds
// --window-id to the command the daemon runs with --root; the window it
// names wins, as in every X screensaver program.
std::string settle_screensaver_mode(Options& options) {
    const bool window_id = options.front_end.foreign_window.has_value();
    if (options.root && !window_id) {
        options.front_end.foreign_window = ForeignWindow{ForeignWindow::Source::daemon_or_root, 0};
    }
    if (!options.front_end.foreign_window) return {};
    const char* const mode = window_id ? "--window-id" : "--root";
    if (options.display != DisplayKind::automatic && options.display != DisplayKind::window) {
        return std::string("linetrail: ") + mode + " draws in a window; it cannot be used with --display=" +
               (options.display == DisplayKind::terminal ? "terminal" : "none");
    }
    if (options.front_end.fullscreen) {
        return std::string("linetrail: ") + mode +
               " draws in a window that is not its own; --fullscreen cannot be used with it";
    }
    options.display = DisplayKind::window;
    return {};
}

// --record-every and --record-scale shape the recordings --record and
// Shift+F12 make; given alone they would do nothing, which the user should
// hear about. --record-format says Shift+F12 is to be used.
std::string check_recording(const RecordOptions& record) {
    if (!record.file.empty() || record.format_given) return {};
    if (record.every_given) return "linetrail: --record-every needs --record or --record-format";
    if (record.scale_given) return "linetrail: --record-scale needs --record or --record-format";
    return {};
}

// Likewise --snapshot-scale without --snapshot.
std::string check_snapshot(const Options& options) {
    if (options.snapshot_scale != 0 && options.snapshot.empty())
        return "linetrail: --snapshot-scale needs --snapshot";
    return {};
}

CommandLine refusal(std::string message) {
    CommandLine result;
    result.action = CommandLine::Action::refuse;
    result.message = std::move(message);
    return result;
}

CommandLine action(CommandLine::Action action) {
    CommandLine result;
    result.action = action;
    return result;
}

std::string unknown(std::string_view argument) {
    return "linetrail: unknown option " + in_quotes(argument) + " (see --help)";
}

std::string unexpected(std::string_view argument) {
    return "linetrail: unexpected argument " + in_quotes(argument) + " (linetrail takes options only)";
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    const std::span<const OptionDefinition> definitions = option_definitions();
    static const GetoptTables tables = tables_of(definitions);

    // What getopt reads: the arguments, with the screensaver daemon's
    // single-dash words ("-root") doubled up to ours. Messages quote the
    // arguments as given.
    std::forward_list<std::string> doubled;
    std::vector<char*> arguments;
    bool options_ended = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view word =
            std::string_view(argv[i]).substr(0, std::string_view(argv[i]).find('='));
        if (!options_ended && word.size() > 2 && word[1] != '-' && find_option(word) != nullptr) {
            arguments.push_back(doubled.emplace_front("-" + std::string(argv[i])).data());
        } else {
            arguments.push_back(const_cast<char*>(argv[i]));
        }
        options_ended |= word == "--";
    }
    arguments.push_back(nullptr);

    std::vector<std::optional<std::string>> values(definitions.size());
    opterr = 0;  // every refusal is ours, in one line
    optind = 0;  // glibc: start afresh, whatever an earlier line left
    for (;;) {
        const int at = optind == 0 ? 1 : optind;  // the argument getopt reads next
        const int code = getopt_long(argc, arguments.data(), tables.short_options.c_str(),
                                     tables.long_options.data(), nullptr);
        if (code == -1) break;
        const std::string_view given = argv[at];
        if (code == 1) return refusal(unexpected(given));
        const int option_code = code == '?' || code == ':' ? optopt : code;
        const bool long_option = option_code >= kFirstLongCode;
        const std::size_t index = long_option ? static_cast<std::size_t>(option_code - kFirstLongCode) : 0;
        const OptionDefinition* const definition =
            long_option ? &definitions[index]
                        : tables.short_definitions[static_cast<unsigned char>(option_code)];
        if (definition == nullptr ||
            (long_option && !spelled_in_full(arguments[at], tables.full_names[index]))) {
            return refusal(unknown(given));
        }
        const std::string name = long_option ? tables.full_names[index] : std::string(given.substr(0, 2));

        if (code == ':') return refusal("linetrail: " + name + ": a value is needed");
        // A flag given a value: "--fullscreen=maybe", "-h=3", "-hx".
        const std::size_t equals = given.find('=');
        if (code == '?' || (!long_option && given.size() > 2)) {
            std::string_view value = long_option ? given.substr(equals + 1) : given.substr(2);
            if (!long_option && value.starts_with('=')) value.remove_prefix(1);
            return refusal("linetrail: " + name + ": expected no value, got " + in_quotes(value));
        }
        if (definition->kind == OptionDefinition::Kind::help) return action(CommandLine::Action::show_help);
        if (definition->kind == OptionDefinition::Kind::version) {
            return action(CommandLine::Action::show_version);
        }

        std::optional<std::string>& value = values[static_cast<std::size_t>(definition - definitions.data())];
        if (value) return refusal("linetrail: " + name + " given more than once");
        value = definition->kind == OptionDefinition::Kind::value ? optarg : "";
        const bool from_next_argument = definition->kind == OptionDefinition::Kind::value && optind == at + 2;
        if (from_next_argument && looks_like_an_option(*value)) {
            return refusal("linetrail: " + name + ": a value is needed; " + in_quotes(argv[at + 1]) +
                           " looks like an option (give a value that starts with '-' as " + name + "=VALUE)");
        }
        if (value->empty() && definition->kind == OptionDefinition::Kind::value) {
            Options ignored;
            return refusal(read_option_value(*definition, *value, ignored).value_or(""));
        }
    }
    if (optind < argc) return refusal(unexpected(argv[optind]));  // whatever follows "--"

    CommandLine result;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        if (!values[i]) continue;
        if (auto refused = read_option_value(definitions[i], *values[i], result.options)) {
            return refusal(std::move(*refused));
        }
    }
    if (std::string refused = settle_screensaver_mode(result.options); !refused.empty()) {
        return refusal(std::move(refused));
    }
    if (std::string refused = check_snapshot(result.options); !refused.empty())
        return refusal(std::move(refused));
    if (std::string refused = check_recording(result.options.record); !refused.empty()) {
        return refusal(std::move(refused));
    }
    return result;
}

}  // namespace linetrail::host
