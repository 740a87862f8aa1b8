#include "host/options.h"

#include <CLI/CLI.hpp>
#include <limits>

#include "host/clock_text.h"
#include "host/number_text.h"
#include "host/window_id.h"

namespace linetrail::host {
namespace {

constexpr std::uint64_t kLargestCount = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kLargestScale = 16;

// One value check: turns the text given to an option into its setting, or
// says what was expected.
struct Refusal {
    std::string message;
};

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

Refusal expected(const std::string& option, const std::string& what, const std::string& given) {
    return Refusal{"linetrail: " + option + ": expected " + what + ", got " + quoted(given)};
}

std::optional<Refusal> read_display(const std::string& text, DisplayKind& kind) {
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

std::optional<Refusal> read_values(const std::map<std::string, std::string>& given, Options& options) {
    for (const auto& [name, text] : given) {
        if (name == "--display") {
            if (auto refusal = read_display(text, options.display)) return refusal;
        } else if (name == "--clock") {
            options.clock = parse_clock(text);
            if (!options.clock) return expected(name, "HH:MM:SS[.CC]", text);
        } else if (name == "--start-mode") {
            const auto mode = parse_unsigned(text, 7, NumberBase::decimal);
            if (!mode) return expected(name, "a video mode from 0 to 7", text);
            options.start_mode = static_cast<std::uint8_t>(*mode);
        } else if (name == "--equipment") {
            const auto word = parse_unsigned(text, 0xFFFF, NumberBase::decimal_or_hex);
            if (!word) return expected(name, "a word from 0 to 65535 (decimal, or hex as 0x...)", text);
            options.equipment = static_cast<std::uint16_t>(*word);
        } else if (name == "--keys") {
            std::string problem;
            auto keys = parse_key_list(text, problem);
            if (!keys) return Refusal{"linetrail: --keys: " + problem};
            options.keys = std::move(*keys);
        } else if (name == "--stop-after") {
            const auto steps = parse_unsigned(text, kLargestCount, NumberBase::decimal);
            if (!steps || *steps == 0) return expected(name, "a number of steps from 1", text);
            options.stop_after = static_cast<std::uint32_t>(*steps);
        } else if (name == "--speed") {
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
        } else if (name == "--window-id") {
            const auto id = parse_window_id(text);
            if (!id) return expected(name, "an X window id (decimal, or hex as 0x...)", text);
            options.front_end.foreign_window = ForeignWindow{ForeignWindow::Source::given, *id};
        } else if (text.empty()) {  // --snapshot, --vram, --trace
            return expected(name, "a file name", text);
        } else if (name == "--snapshot") {
            options.snapshot = text;
        } else if (name == "--vram") {
            options.vram = text;
        } else if (name == "--trace") {
            options.trace = text;
        }
    }
    return std::nullopt;
}

// Screensaver mode (--root, --window-id): the picture goes into a window
// that is not ours, so nothing that belongs to a window of our own or to
// another display goes with it. A settings dialog's preview adds
// --window-id to the command the daemon runs with --root; the window it
// names wins, as in every X screensaver program.
std::optional<Refusal> settle_screensaver_mode(bool root, Options& options) {
    const bool window_id = options.front_end.foreign_window.has_value();
    if (root && !window_id) {
        options.front_end.foreign_window = ForeignWindow{ForeignWindow::Source::daemon_or_root, 0};
    }
    if (!options.front_end.foreign_window) return std::nullopt;
    const char* const mode = window_id ? "--window-id" : "--root";
    if (options.display != DisplayKind::automatic && options.display != DisplayKind::window) {
        return Refusal{std::string("linetrail: ") + mode +
                       " draws in a window; it cannot be used with --display=" +
                       (options.display == DisplayKind::terminal ? "terminal" : "none")};
    }
    if (options.front_end.fullscreen) {
        return Refusal{std::string("linetrail: ") + mode +
                       " draws in a window that is not its own; --fullscreen cannot be used with it"};
    }
    options.display = DisplayKind::window;
    return std::nullopt;
}

// CLI11 explains some mistakes over several lines or in its own words; the
// user gets one line in ours.
std::string one_line(const CLI::ParseError& error, const CLI::App& app) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = app.remaining();
        if (!extras.empty() && !extras.front().empty() && extras.front().front() == '-') {
            return "linetrail: unknown option " + quoted(extras.front()) + " (see --help)";
        }
        if (!extras.empty()) {
            return "linetrail: unexpected argument " + quoted(extras.front()) +
                   " (linetrail takes options only)";
        }
    }
    std::string text = error.what();
    // "--clock: 1 required TEXT missing": an option given without its value.
    if (error.get_name() == "ArgumentMismatch" && text.ends_with(" missing")) {
        const std::size_t colon = text.find(':');
        if (colon != std::string::npos) return "linetrail: " + text.substr(0, colon) + ": a value is needed";
    }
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
                                 "--trace",   "--speed",      "--scale",      "--window-id"};
    std::map<std::string, std::string> given;
    std::vector<CLI::Option*> valued;
    for (const char* name : names) valued.push_back(app.add_option(name, given[name]));
    bool fullscreen = false;
    CLI::Option* fullscreen_flag = app.add_flag("--fullscreen", fullscreen);
    bool root = false;
    CLI::Option* root_flag = app.add_flag("--root", root);

    CommandLine result;
    try {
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

    for (CLI::Option* option : valued) {
        if (option->count() > 1) {
            result.action = CommandLine::Action::refuse;
            result.message = "linetrail: " + option->get_name() + " given more than once";
            return result;
        }
    }
    for (const char* name : names) {
        if (app.get_option(name)->count() == 0) given.erase(name);
    }
    if (auto refusal = read_values(given, result.options)) {
        result.action = CommandLine::Action::refuse;
        result.message = refusal->message;
        return result;
    }
    result.options.front_end.fullscreen = fullscreen_flag->count() > 0 && fullscreen;
    if (auto refusal = settle_screensaver_mode(root_flag->count() > 0 && root, result.options)) {
        result.action = CommandLine::Action::refuse;
        result.message = refusal->message;
        return result;
    }
    return result;
}

std::uint32_t steps_per_second(const Options& options, DisplayKind resolved_display) {
    if (options.speed) return *options.speed;
    return resolved_display == DisplayKind::none ? 0 : kWatchedStepsPerSecond;
}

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
  --speed=N|max      animation steps per second. A window, terminal or
                     screensaver runs at 300, a pace like the original
                     hardware; without a display the run goes as fast as it
                     can (max).

Screensaver:
  --root             draw into the window the screensaver daemon names in
                     XSCREENSAVER_WINDOW, or into the root window when it is
                     unset
  --window-id=ID     draw into the existing X window ID (decimal, or hex as
                     0x...), such as a settings dialog's preview; it wins
                     over --root.
                     In both the picture follows the window's size, keyboard
                     and mouse are left alone, and the run ends with status 0
                     on SIGTERM, SIGINT or SIGHUP or when the window is gone.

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
bad option or value, a window id that names no window, or when no display is
available; 1 when a file could not be written after the run; 128+N when
signal N ended a run in a window or terminal (a screensaver run ends with 0).
)";
}

}  // namespace linetrail::host
