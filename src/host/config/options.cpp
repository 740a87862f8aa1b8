#include "host/config/options.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "host/config/option_values.h"
#include "host/text/message_text.h"

namespace linetrail::host {
namespace {

// CLI11 reads "--snapshot=" as a value still to come and takes the next
// argument for it, answers "--fullscreen=maybe" in its own words and takes
// "-h=3" for -h: all are refused here first, in ours.
std::string refuse_attached_values(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        if (argument.size() > 2 && argument[0] == '-' && argument[1] != '-') {
            // "-h=3", "-hx": a short flag run together with more.
            const OptionDefinition* flag = find_option(argument.substr(0, 2));
            if (flag == nullptr || flag->kind == OptionDefinition::Kind::value) continue;
            std::string_view rest = argument.substr(2);
            if (rest.starts_with('=')) rest.remove_prefix(1);
            return "linetrail: " + std::string(argument.substr(0, 2)) + ": expected no value, got " +
                   in_quotes(rest);
        }
        const std::size_t equals = argument.find('=');
        if (!argument.starts_with("--") || equals == std::string_view::npos) continue;
        const std::string_view name = argument.substr(0, equals);
        const std::string value(argument.substr(equals + 1));
        const OptionDefinition* definition = find_option(name);
        if (definition == nullptr) continue;  // unknown: said below
        if (definition->kind != OptionDefinition::Kind::value)
            return "linetrail: " + std::string(name) + ": expected no value, got " + in_quotes(value);
        if (value.empty()) {
            Options ignored;
            return read_option_value(*definition, value, ignored).value_or("");
        }
    }
    return {};
}

// CLI11 explains some mistakes over several lines or in its own words; the
// user gets one line in ours.
std::string one_line(const CLI::ParseError& error, const CLI::App& app) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = app.remaining();
        if (!extras.empty() && !extras.front().empty() && extras.front().front() == '-') {
            return "linetrail: unknown option " + in_quotes(extras.front()) + " (see --help)";
        }
        if (!extras.empty()) {
            return "linetrail: unexpected argument " + in_quotes(extras.front()) +
                   " (linetrail takes options only)";
        }
    }
    const std::string text = error.what();
    // "--clock: 1 required TEXT missing": an option given without its value.
    if (error.get_name() == "ArgumentMismatch" && text.ends_with(" missing")) {
        const std::size_t colon = text.find(':');
        if (colon != std::string::npos) {
            return "linetrail: " + without_controls(text.substr(0, colon)) + ": a value is needed";
        }
    }
    std::string line = without_controls(text);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return "linetrail: " + line;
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

// --record-every and --record-scale shape the recording --record makes;
// given alone they would do nothing, which the user should hear about.
std::string check_recording(const RecordOptions& record) {
    if (!record.file.empty()) return {};
    if (record.every_given) return "linetrail: --record-every needs --record";
    if (record.scale_given) return "linetrail: --record-scale needs --record";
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

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    if (std::string refused = refuse_attached_values(argc, argv); !refused.empty()) {
        return refusal(std::move(refused));
    }

    const std::span<const OptionDefinition> definitions = option_definitions();
    CLI::App app{"", "linetrail"};
    app.set_help_flag();
    // A repeated option is refused below, by name, rather than in CLI11's words.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    std::vector<std::string> values(definitions.size());
    auto flags = std::make_unique<bool[]>(definitions.size());
    std::vector<CLI::Option*> added(definitions.size(), nullptr);
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const OptionDefinition& definition = definitions[i];
        switch (definition.kind) {
            case OptionDefinition::Kind::value:
                added[i] = app.add_option(definition.names, values[i], definition.help);
                break;
            case OptionDefinition::Kind::flag:
                added[i] = app.add_flag(definition.names, flags[i], definition.help);
                break;
            case OptionDefinition::Kind::help:
                app.set_help_flag(definition.names, definition.help);
                break;
            case OptionDefinition::Kind::version:
                app.set_version_flag(definition.names, kVersionLine, definition.help);
                break;
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        CommandLine result;
        result.action = CommandLine::Action::show_help;
        return result;
    } catch (const CLI::CallForVersion&) {
        CommandLine result;
        result.action = CommandLine::Action::show_version;
        return result;
    } catch (const CLI::ParseError& error) {
        return refusal(one_line(error, app));
    }

    for (std::size_t i = 0; i < definitions.size(); ++i) {
        if (added[i] != nullptr && added[i]->count() > 1) {
            return refusal("linetrail: " + definitions[i].long_name() + " given more than once");
        }
    }
    CommandLine result;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        if (added[i] == nullptr || added[i]->count() == 0) continue;
        if (auto refused = read_option_value(definitions[i], values[i], result.options)) {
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
