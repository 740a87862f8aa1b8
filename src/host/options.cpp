#include "host/options.h"

#include <CLI/CLI.hpp>
#include <limits>

#include "host/clock_text.h"
#include "host/number_text.h"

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

// --record and its companions. Kept together so the whole feature reads (and
// moves) as one block.
const char* const kRecordOptionNames[] = {"--record", "--record-every", "--record-scale"};

std::optional<Refusal> read_record_values(const std::map<std::string, std::string>& given,
                                          RecordOptions& record) {
    const auto named = [&given](const char* name) -> const std::string* {
        const auto found = given.find(name);
        return found == given.end() ? nullptr : &found->second;
    };
    if (const std::string* file = named("--record")) {
        if (file->size() <= 4 || !file->ends_with(".gif") || file->ends_with("/.gif")) {
            return expected("--record", "a file name ending in .gif", *file);
        }
        record.file = *file;
    }
    if (const std::string* text = named("--record-every")) {
        const auto every = parse_unsigned(*text, kLargestCount, NumberBase::decimal);
        if (!every || *every == 0) return expected("--record-every", "a number of steps from 1", *text);
        record.every = static_cast<std::uint32_t>(*every);
    }
    if (const std::string* text = named("--record-scale")) {
        const auto scale = parse_unsigned(*text, kLargestScale, NumberBase::decimal);
        if (!scale || *scale == 0) return expected("--record-scale", "a whole number from 1 to 16", *text);
        record.scale = static_cast<int>(*scale);
    }
    if (record.file.empty()) {
        for (const char* companion : {"--record-every", "--record-scale"}) {
            if (named(companion)) return Refusal{std::string("linetrail: ") + companion + " needs --record"};
        }
    }
    return std::nullopt;
}

std::optional<Refusal> read_values(const std::map<std::string, std::string>& given, Options& options) {
    for (const auto& [name, text] : given) {
        if (name.starts_with("--record")) continue;  // read_record_values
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
    return read_record_values(given, options.record);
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
                                 "--trace",   "--speed",      "--scale"};
    std::map<std::string, std::string> given;
    std::vector<CLI::Option*> valued;
    for (const char* name : names) valued.push_back(app.add_option(name, given[name]));
    for (const char* name : kRecordOptionNames) valued.push_back(app.add_option(name, given[name]));
    bool fullscreen = false;
    CLI::Option* fullscreen_flag = app.add_flag("--fullscreen", fullscreen);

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
    for (const CLI::Option* option : valued) {
        if (option->count() == 0) given.erase(option->get_name());
    }
    if (auto refusal = read_values(given, result.options)) {
        result.action = CommandLine::Action::refuse;
        result.message = refusal->message;
        return result;
    }
    result.options.front_end.fullscreen = fullscreen_flag->count() > 0 && fullscreen;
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

Recording:
  --record=FILE.gif  save the run as an animated GIF that loops forever: a
                     frame right after the key test of every K-th step, each
                     shown for K steps at the run's --speed (300 steps a
                     second when the speed is max or not given), exact adapter
                     colours, no cursor. Headless it is made at full speed.
  --record-every=K   a frame every K steps (default 6: 50 frames a second at
                     300 steps a second). Viewers play frames shorter than
                     20 ms slower than asked.
  --record-scale=N   frames of the 4:3 picture the window shows at N times
                     320x240 (1 to 16); default the mode's own 320x200 pixels

  -h, --help         show this help and exit
  --version          show the version and exit

Keys in the window and the terminal:
  F11, Alt+Enter     window: full screen on or off
  F12                save the screen as linetrail-YYYYMMDD-HHMMSS.png (at the
                     mode's own resolution) in the pictures folder named in
                     user-dirs.dirs, or else in the current folder

A headless run with --stop-after shows its progress on standard error while
it lasts, when that is a terminal and the run takes more than half a second.

Exit status: the program's exit code (0 after Esc or --stop-after); 2 for a
bad option or value, or when no display is available; 1 when a file could not
be written after the run; 128+N when signal N ended the run.
)";
}

}  // namespace linetrail::host
