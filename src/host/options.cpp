/*
 * Reads the command line with CLI11 and answers with an action: run with its options, help,
 * version, or a one-line refusal. CLI11 only gathers each option's text; parse_command_line then
 * refuses repeats, drops the options not given and passes the rest to read_option_value, which
 * checks and stores them. A new option with a value therefore has to be entered in the name list,
 * in read_option_value and in the help text.
 */
#include "host/options.h"

#include <CLI/CLI.hpp>

#include "host/option_values.h"

namespace linetrail::host {
namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// CLI11 explains some mistakes over several lines or in its own words; the
// user gets one line in ours.
std::string one_line(const CLI::ParseError& error, const CLI::App& app) {
    // Arguments that no option took are left over in the app, and only the first is named: '--foo
    // bar' is reported as the unknown option '--foo'.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = app.remaining();
        if (!extras.empty() && !extras.front().empty() && extras.front().front() == '-') {
            return "linetrail: unknown option " + quoted(extras.front()) + " (see --help)";
        }
        // An empty argument ends up here too, because the test above must not call front() on an
        // empty string.
        if (!extras.empty()) {
            return "linetrail: unexpected argument " + quoted(extras.front()) +
                   " (linetrail takes options only)";
        }
    }
    std::string text = error.what();
    // "--clock: 1 required TEXT missing": an option given without its value.
    if (error.get_name() == "ArgumentMismatch" && text.ends_with(" missing")) {
        // In the example the colon is at index 7, so substr(0, 7) leaves "--clock". Without a
        // colon the text goes on to the general treatment below.
        const std::size_t colon = text.find(':');
        if (colon != std::string::npos) return "linetrail: " + text.substr(0, colon) + ": a value is needed";
    }
    // Line breaks become spaces to keep the refusal on one line; those left at the end are then
    // trimmed.
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return "linetrail: " + text;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CLI::App app{"", "linetrail"};
    app.set_help_flag("-h,--help");
    app.set_version_flag("--version", kVersionLine);
    // A repeated option is refused below, by name, rather than in CLI11's words.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    const char* const names[] = {"--display", "--clock",      "--start-mode", "--equipment",
                                 "--keys",    "--stop-after", "--snapshot",   "--vram",
                                 "--trace",   "--speed",      "--scale"};
    std::map<std::string, std::string> given;
    std::vector<CLI::Option*> valued;
    // CLI11 keeps a reference to given[name] and fills it in while parsing. That works because
    // std::map leaves its elements in place as others are added. The default policy is copied into
    // an option as it is added, so it has to be set before this loop.
    for (const char* name : names) valued.push_back(app.add_option(name, given[name]));
    bool fullscreen = false;
    CLI::Option* fullscreen_flag = app.add_flag("--fullscreen", fullscreen);

    CommandLine result;
    try {
        // Help and version are reported by exceptions as well. Both types derive from ParseError,
        // so their handlers must stay ahead of the general one, or --help would end as a refusal.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.action = CommandLine::Action::show_help;
        return result;
    } catch (const CLI::CallForVersion&) {
        result.action = CommandLine::Action::show_version;
        return result;
    } catch (const CLI::ParseError& error) {
        result.action = CommandLine::Action::refuse;
        result.message = one_line(error, app);
        return result;
    }

    // count() still includes the values the policy passed over, so '--scale=2 --scale=3' counts 2
    // and is refused although only the 3 was kept.
    for (CLI::Option* option : valued) {
        if (option->count() > 1) {
            result.action = CommandLine::Action::refuse;
            result.message = "linetrail: " + option->get_name() + " given more than once";
            return result;
        }
    }
    // Registering made an entry for every name, so those not given are erased; otherwise
    // --display, for one, would be refused for its empty text. The app still refers to the erased
    // strings and must not parse again.
    for (const char* name : names) {
        if (app.get_option(name)->count() == 0) given.erase(name);
    }
    // The map goes by name, not by the order typed: with '--speed=0 --clock=noon' the refusal is
    // about --clock.
    for (const auto& [name, text] : given) {
        if (auto refusal = read_option_value(name, text, result.options)) {
            result.action = CommandLine::Action::refuse;
            result.message = std::move(*refusal);
            return result;
        }
    }
    // CLI11 also takes '--fullscreen=false', which counts as given but leaves the variable false.
    result.options.front_end.fullscreen = fullscreen_flag->count() > 0 && fullscreen;
    return result;
}

// The limits, defaults and exit statuses in this text are written out by hand, so a change to them
// in the code has to be repeated here.
std::string help_text() {
    return R"(Usage: linetrail [OPTION]...
A line trail bounces across a 320x200 four-colour screen: two endpoints move
and bounce off the edges, every step draws the line between them and erases
the one drawn 150 steps before. Esc ends it. It runs on a small virtual PC;
the options below set up that machine and the host around it.

Display:
  --display=KIND     auto (the default), window, terminal or none. auto picks
                     a window when a graphical display is reachable, else the
                     terminal when standard input and output are terminals.
  --scale=N          window: the picture at a fixed N times 320x240 (the
                     screen at 4:3), N from 1 to 16; default: 960x720, or the
                     largest multiple of 320x240 that fits the desktop
  --fullscreen       window: start in full screen (F11 or Alt+Enter toggle it)
  --speed=N|max      animation steps per second. A window or terminal runs at
                     300, a pace like the original hardware; without a display
                     the run goes as fast as it can (max).

The machine:
  --clock=HH:MM:SS[.CC]  time of day when the machine starts (default: the
                     host's local time). The seconds pick one of the 60 runs.
  --start-mode=0..7  BIOS video mode the machine is in when the program starts
                     (default 3, 80x25 colour text; 7 is the monochrome adapter)
  --equipment=WORD   equipment word at start, decimal or hex as 0x... (default:
                     colour adapter at 80 columns, monochrome for start mode 7)

Scripted runs:
  --keys=LIST        keys typed just before the key test of a step: a comma-
                     separated list of STEP:KEY, steps counted from 1, several
                     keys to one step typed in the order given. KEY is esc,
                     enter, tab, backspace, space, comma, ctrl-c, ctrl-break,
                     f1 to f10, up, down, left, right, home, end, pgup, pgdn,
                     ins, del, a single printable character, or 0xHHHH (a raw
                     BIOS key word). Example: --keys=100:a,200:esc
  --stop-after=N     power the machine off right after the key test of step N
                     if the program is still running (exit status 0)
  --snapshot=FILE.png  when the run ends, save the screen the monitor shows, at
                     the video mode's own resolution, as an RGB PNG
  --vram=FILE        when the run ends, save the 16384 bytes of colour video
                     memory
  --trace=FILE       write one line per platform call the program makes

  -h, --help         show this help and exit
  --version          show the version and exit

Exit status: the program's exit code (0 after Esc or --stop-after); 2 for a
bad option or value, or when no display is available; 1 when a file could not
be written after the run; 128+N when signal N ended the run.
)";
}

}  // namespace linetrail::host
