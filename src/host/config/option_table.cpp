// Every option of the command line, each in one entry. To add one, add its
// entry below (name, what --help shows, its reader) and the setting it fills
// in to Options: the parser, the refusals of empty values and of values
// given to flags, and --help all follow from the entry.
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "host/config/clock_text.h"
#include "host/config/file_formats.h"
#include "host/config/options.h"
#include "host/config/recording_formats.h"
#include "host/config/window_id.h"
#include "host/text/message_text.h"
#include "host/text/number_text.h"

namespace linetrail::host {
namespace {

using Kind = OptionDefinition::Kind;

// Counts are stored as std::uint32_t, so with this limit the casts in the readers lose nothing.
constexpr std::uint64_t kLargestCount = std::numeric_limits<std::uint32_t>::max();
// Shared by the window, snapshot and recording scales. The refusals and the help texts spell out
// "1 to 16" themselves and have to change along with it.
constexpr std::uint64_t kLargestScale = 16;

// Builds the refusal a reader returns. The readers share one convention: an empty string means the
// value was taken, anything else is the message saying why it was not.
std::string expected(const std::string& what, const std::string& given) {
    return "expected " + what + ", got " + in_quotes(given);
}

// Matches whole words, case included, and leaves the setting untouched on a refusal. The accepted
// words stand in three places that must agree: these tests, the refusal, and the word list in the
// option's table entry.
std::string read_display(const std::string& text, Options& options) {
    if (text == "auto") {
        options.display = DisplayKind::automatic;
    } else if (text == "window") {
        options.display = DisplayKind::window;
    } else if (text == "terminal") {
        options.display = DisplayKind::terminal;
    } else if (text == "none") {
        options.display = DisplayKind::none;
    } else {
        return expected("auto, window, terminal or none", text);
    }
    return {};
}

// Same pattern as read_display. The reference is bound before the tests, but it is assigned only
// when a word matches.
std::string read_terminal_graphics(const std::string& text, Options& options) {
    TerminalGraphics& graphics = options.front_end.terminal_graphics;
    if (text == "auto") {
        graphics = TerminalGraphics::automatic;
    } else if (text == "kitty") {
        graphics = TerminalGraphics::kitty;
    } else if (text == "sixel") {
        graphics = TerminalGraphics::sixel;
    } else if (text == "braille") {
        graphics = TerminalGraphics::braille;
    } else {
        return expected("auto, kitty, sixel or braille", text);
    }
    return {};
}

std::string read_scale(const std::string& text, Options& options) {
    const auto scale = parse_unsigned(text, kLargestScale, NumberBase::decimal);
    // Zero parses as a number but has to be refused here, because FrontEndOptions uses scale 0 for
    // "the largest size that fits". Letting it through would silently turn a fixed size into the
    // automatic one.
    if (!scale || *scale == 0) return expected("a whole number from 1 to 16", text);
    options.front_end.scale = static_cast<int>(*scale);
    return {};
}

// A flag has no value to read, so the text is ignored and the reader cannot refuse. The same holds
// for read_stretch and read_root.
std::string read_fullscreen(const std::string&, Options& options) {
    options.front_end.fullscreen = true;
    return {};
}

std::string read_stretch(const std::string&, Options& options) {
    options.front_end.stretch = true;
    return {};
}

// look_named decides which words exist; the refusal here and the word list in the table repeat
// them, so a new look has to be added in those places too.
std::string read_look(const std::string& text, Options& options) {
    const std::optional<Look> look = look_named(text);
    if (!look) return expected("sharp, whole or crt", text);
    options.front_end.look = *look;
    return {};
}

std::string read_speed(const std::string& text, Options& options) {
    if (text == "max") {
        // Speed 0 stands for "as fast as possible". That is why a typed 0 is refused further down:
        // it would otherwise quietly mean max.
        options.speed = 0;
        return {};
    }
    const auto speed = parse_unsigned(text, kLargestCount, NumberBase::decimal);
    if (!speed || *speed == 0) return expected("steps per second from 1, or max", text);
    options.speed = static_cast<std::uint32_t>(*speed);
    return {};
}

// The screensaver settings dialog's speed slider, whose positions run
// evenly from 0 to 100: every step of it multiplies the speed by the same
// factor, as the eye judges a pace, so the original 300 steps a second sits
// in the middle with 30 (a tenth) and 3000 (ten times) at the ends.
constexpr std::uint64_t kSliderTop = 100;
// Steps per second at position 0; the other positions multiply this.
constexpr double kSliderSlowest = 30.0;
// Also the number of positions that make up one factor of ten, since it divides the exponent in
// read_speed_slider.
constexpr double kSliderMiddle = 50.0;

std::string read_speed_slider(const std::string& text, Options& options) {
    // Position 0 is valid, the slow end of the slider, so unlike the other counts it is not
    // refused.
    const auto position = parse_unsigned(text, kSliderTop, NumberBase::decimal);
    if (!position) return expected("a slider position from 0 to 100", text);
    if (options.speed) return "cannot be given with --speed: both set the speed";
    // The speed is 30 * 10^(position / 50), rounded to a whole number: position 0 gives 30, 50
    // gives 300, 75 gives 949 (from 948.68) and 100 gives 3000. One position is a factor of about
    // 1.047. The divisor is a double, so the exponent keeps its fraction; whole-number division
    // would leave only three different speeds.
    options.speed =
        static_cast<std::uint32_t>(std::lround(kSliderSlowest * std::pow(10.0, *position / kSliderMiddle)));
    return {};
}

std::string read_clock(const std::string& text, Options& options) {
    // The result is stored before it is checked, so a refused text also clears a clock set
    // earlier.
    options.clock = parse_clock(text);
    return options.clock ? std::string{} : expected("HH:MM:SS[.CC]", text);
}

std::string read_start_mode(const std::string& text, Options& options) {
    // The limit is the highest mode number accepted. Mode 0 is a real mode (40-column text), so
    // there is no test for zero as in the scale readers.
    const auto mode = parse_unsigned(text, 7, NumberBase::decimal);
    if (!mode) return expected("a video mode from 0 to 7", text);
    options.start_mode = static_cast<std::uint8_t>(*mode);
    return {};
}

std::string read_equipment(const std::string& text, Options& options) {
    // Hex is accepted here because the word is a set of bit fields. The limit of 0xFFFF makes the
    // cast to 16 bits exact.
    const auto word = parse_unsigned(text, 0xFFFF, NumberBase::decimal_or_hex);
    if (!word) return expected("a word from 0 to 65535 (decimal, or hex as 0x...)", text);
    options.equipment = static_cast<std::uint16_t>(*word);
    return {};
}

// The list parser words its own refusal in `problem`, which is passed on unchanged instead of
// going through expected(). A successful list replaces the one held before; a second --keys does
// not add to the first.
std::string read_keys(const std::string& text, Options& options) {
    std::string problem;
    auto keys = parse_key_list(text, problem);
    if (!keys) return problem;
    options.keys = std::move(*keys);
    return {};
}

std::string read_stop_after(const std::string& text, Options& options) {
    const auto steps = parse_unsigned(text, kLargestCount, NumberBase::decimal);
    // Steps are counted from 1, so there is no step 0 after which to stop.
    if (!steps || *steps == 0) return expected("a number of steps from 1", text);
    options.stop_after = static_cast<std::uint32_t>(*steps);
    return {};
}

// The file options: any name will do but none at all, and none that says
// the file is in another format than the one it is written in.
// `written_as` is that format, for the refusal; `own` the extension that
// names it, if any.
template <std::string Options::*setting>
std::string read_file_name(const std::string& text, Options& options, const char* written_as,
                           const char* own) {
    if (text.empty()) return expected("a file name", text);
    // Null means the name points to no known picture or video format. Such a name, "shot" or
    // "shot.dat" for example, is accepted as it is.
    const char* const named = format_named_by(text);
    const char* const own_format = format_named_by(own);
    // For a snapshot, "shot.png" names the same format as `own` and passes, while "shot.jpg" is
    // refused as the name of a JPEG picture. With own_format null, every recognised format is
    // refused, so a trace cannot be called "run.png". The null test has to come first, since a
    // string_view must not be made from a null pointer. The descriptions are compared as text
    // because equal strings need not share an address.
    if (named != nullptr && (own_format == nullptr || std::string_view(named) != own_format)) {
        return in_quotes(text) + " is the name of " + named + ", but " + written_as;
    }
    options.*setting = text;
    return {};
}

std::string read_snapshot(const std::string& text, Options& options) {
    // Only the extension of "x.png" matters: it is looked up the same way as the user's name, so
    // both sides of the comparison come from format_named_by.
    return read_file_name<&Options::snapshot>(text, options, "a snapshot is a PNG (.png)", "x.png");
}

// Raw bytes are no picture format, so a name that promises a picture or video is refused, even
// though the contents are video memory.
std::string read_vram(const std::string& text, Options& options) {
    return read_file_name<&Options::vram>(text, options, "the video memory is saved as raw bytes", "");
}

// Works as read_vram does, with its own wording for the refusal.
std::string read_trace(const std::string& text, Options& options) {
    return read_file_name<&Options::trace>(text, options, "the trace is text", "");
}

// Takes the same range as --scale but fills a setting of its own, so the size of the window and
// that of the saved picture are independent.
std::string read_snapshot_scale(const std::string& text, Options& options) {
    const auto scale = parse_unsigned(text, kLargestScale, NumberBase::decimal);
    if (!scale || *scale == 0) return expected("a whole number from 1 to 16", text);
    options.snapshot_scale = static_cast<int>(*scale);
    return {};
}

std::string read_record(const std::string& text, Options& options) {
    // The name alone decides the format of this recording; --record-format is not consulted, as it
    // only concerns recordings started by key.
    if (!recording_format_of(text)) {
        // Two different refusals: a format that is known but cannot be recorded in this build gets
        // its own explanation, and only a name that fits no format gets the list of accepted ones.
        // The order matters, since the general message would hide the real reason.
        if (std::string missing = recording_format_missing_here(text); !missing.empty())
            return in_quotes(text) + ": " + missing;
        return expected(recording_name_wanted(), text);
    }
    options.record.file = text;
    return {};
}

std::string read_record_every(const std::string& text, Options& options) {
    const auto every = parse_unsigned(text, kLargestCount, NumberBase::decimal);
    if (!every || *every == 0) return expected("a number of steps from 1", text);
    options.record.every = static_cast<std::uint32_t>(*every);
    // Kept beside the value so that a K typed by the user can be told from the default even when
    // the two numbers are equal. The scale and format readers set a mark of their own for the same
    // purpose.
    options.record.every_given = true;
    return {};
}

// Range and refusal match the other scales. The mark is set only after the value has passed, so a
// refused option never counts as given.
std::string read_record_scale(const std::string& text, Options& options) {
    const auto scale = parse_unsigned(text, kLargestScale, NumberBase::decimal);
    if (!scale || *scale == 0) return expected("a whole number from 1 to 16", text);
    options.record.scale = static_cast<int>(*scale);
    options.record.scale_given = true;
    return {};
}

std::string read_record_format(const std::string& text, Options& options) {
    const auto format = recording_format_named(text);
    if (!format) {
        // As in read_record, a format this build lacks is explained before the general list of
        // words is offered.
        if (std::string missing = recording_format_missing_here(text); !missing.empty()) return missing;
        return expected(recording_format_words(" or "), text);
    }
    // Stored apart from record.file: this format is for recordings the user starts with Shift+F12,
    // whose names the program makes up, so no file ending can tell it.
    options.record.key_format = *format;
    options.record.format_given = true;
    return {};
}

// The words --record-format takes, for the completion, and the names
// --record takes: those of the format table.
#ifdef _WIN32
constexpr const char* kRecordFormatWords = "gif";
constexpr const char* kRecordFileValue = "FILE.gif";
// A macro and not a constant, because the --record entry joins it with the string literals around
// it, which the compiler does only for literals.
#define LINETRAIL_RECORDED_AS "an animated GIF (the Windows programs record no WebP)"
#else
constexpr const char* kRecordFormatWords = "gif webp";
constexpr const char* kRecordFileValue = "FILE.gif|FILE.webp";
#define LINETRAIL_RECORDED_AS "an animated GIF or a lossless animated WebP as the name ends"
#endif

// Only notes the request and does not fill in foreign_window, so it cannot overwrite an id from
// --window-id, whichever of the two comes first on the command line.
std::string read_root(const std::string&, Options& options) {
    options.root = true;
    return {};
}

std::string read_window_id(const std::string& text, Options& options) {
    const auto id = parse_window_id(text);
    if (!id) return expected("an X window id (decimal, or hex as 0x...)", text);
    // Sets source and id together: the id has a meaning only when the source is `given`.
    options.front_end.foreign_window = ForeignWindow{ForeignWindow::Source::given, *id};
    return {};
}

// For --help and --version, which have no setting to fill in. Their kind in the table is what sets
// them apart, and this reader keeps those entries complete.
std::string read_nothing(const std::string&, Options&) {
    return {};
}

// Each entry gives the kind, the spellings, the value's name in --help, the section, the help
// text, the reader and, where the value is one of a few fixed words, those words separated by
// blanks. Spellings are separated by a comma without a blank, since a blank would become part of
// the name. Entry order is the order in --help, and entries of one section must stay together or
// its heading appears twice.
const OptionDefinition kDefinitions[] = {
    {Kind::value, "--display", "KIND", "Display",
     "auto (the default), window, terminal or none. auto picks a window when a graphical display is "
     "reachable, else the terminal when standard input and output are terminals.",
     read_display, "auto window terminal none"},
    {Kind::value, "--terminal-graphics", "KIND", "Display",
     "terminal: how the picture is drawn. auto (the default) asks the terminal and draws real pixels "
     "through the kitty graphics protocol or sixel when it has one, else braille characters; kitty, sixel "
     "and braille choose one. Inside tmux: kitty's when tmux runs in kitty and its allow-passthrough is all "
     "(tmux 3.4 on), else braille.",
     read_terminal_graphics, "auto kitty sixel braille"},
    {Kind::value, "--scale", "N", "Display",
     "window: the picture at a fixed N times 320x240 (the screen at 4:3), N from 1 to 16; default: "
     "960x720, or the largest multiple of 320x240 that fits the desktop",
     read_scale},
    {Kind::flag, "--fullscreen", "", "Display", "window: start in full screen (F11 or Alt+Enter toggle it)",
     read_fullscreen},
    {Kind::flag, "--stretch", "", "Display",
     "window and screensaver: fill the whole window or screen, giving up the 4:3 shape (default: 4:3 with "
     "black bars)",
     read_stretch},
    {Kind::value, "--look", "LOOK", "Display",
     "window and screensaver: sharp (the default: the 4:3 picture filling the window), whole (every "
     "pixel the same block of whole window pixels, black bars around) or crt (scanlines, an aperture "
     "mask and a glow, like a colour monitor of the time). F9 in the window turns to the next. Snapshots, "
     "F12 and recordings keep the exact picture.",
     read_look, "sharp whole crt"},
    {Kind::value, "--speed", "N|max", "Display",
     "animation steps per second. A window, terminal or screensaver runs at 300, a pace like the "
     "original hardware; without a display the run goes as fast as it can (max).",
     read_speed},
    {Kind::flag, "--root,-root", "", "Screensaver",
     "draw into the window the screensaver daemon names in XSCREENSAVER_WINDOW, or into the root window "
     "when it is unset. The picture follows the window's size, keyboard and mouse are left alone, and the "
     "run ends with status 0 on SIGTERM, SIGINT or SIGHUP or when the window is gone. -root works too, as "
     "the daemon's own programs spell it.",
     read_root},
    {Kind::value, "--window-id,-window-id", "ID", "Screensaver",
     "draw into the existing X window ID (decimal, or hex as 0x...), such as a settings dialog's "
     "preview, as --root does; it wins over --root. -window-id ID works too.",
     read_window_id},
    {Kind::value, "--speed-slider", "0..100", "Screensaver",
     "the speed as the settings dialog's slider gives it: 30 steps per second at 0, 300 at 50, 3000 at "
     "100, every step of the slider the same factor faster. Not with --speed.",
     read_speed_slider},
    {Kind::value, "--clock", "HH:MM:SS[.CC]", "The machine",
     "time of day when the machine starts (default: the host's local time, read once). From then on the "
     "machine's clock runs with its steps, each 1/--speed of a second (1/300 at max or by default), however "
     "fast the host goes. The seconds pick one of the 60 runs.",
     read_clock},
    {Kind::value, "--start-mode", "0..7", "The machine",
     "BIOS video mode the machine is in when the program starts (default 3, 80x25 colour text; 7 is the "
     "monochrome adapter)",
     read_start_mode, "0 1 2 3 4 5 6 7"},
    {Kind::value, "--equipment", "WORD", "The machine",
     "equipment word at start, decimal or hex as 0x... (default: colour adapter at 80 columns, "
     "monochrome for start mode 7)",
     read_equipment},
    {Kind::value, "--keys", "LIST", "Scripted runs",
     "keys typed just before the key test of a step: a comma-separated list of STEP:KEY, steps counted "
     "from 1, several keys to one step typed in the order given. KEY is esc, enter, tab, backspace, "
     "space, comma, ctrl-c, ctrl-break, f1 to f10, up, down, left, right, home, end, pgup, pgdn, ins, "
     "del, a single printable character, or 0xHHHH (a raw BIOS key word). Example: "
     "--keys=100:a,200:esc",
     read_keys},
    {Kind::value, "--stop-after", "N", "Scripted runs",
     "power the machine off right after the key test of step N if the program is still running (exit "
     "status 0)",
     read_stop_after},
    {Kind::value, "--snapshot", "FILE.png", "Scripted runs",
     "when the run ends, save the screen the monitor shows, at the video mode's own resolution (or "
     "--snapshot-scale), as an RGB PNG",
     read_snapshot},
    {Kind::value, "--snapshot-scale", "N", "Scripted runs",
     "the snapshot as the window shows it: the 4:3 picture at N times 320x240 (1 to 16); default the "
     "mode's own 320x200 pixels",
     read_snapshot_scale},
    {Kind::value, "--vram", "FILE", "Scripted runs",
     "when the run ends, save the 16384 bytes of colour video memory", read_vram},
    {Kind::value, "--trace", "FILE", "Scripted runs", "write one line per platform call the program makes",
     read_trace},
    {Kind::value, "--record", kRecordFileValue, "Recording",
     "save the run as an animation that loops forever, " LINETRAIL_RECORDED_AS
     ": a frame right after the key test of every K-th step, each shown for K steps at the run's "
     "--speed (300 steps a second when the speed is max or not given), exact adapter colours, no cursor. "
     "Headless it is made at full speed.",
     read_record},
    {Kind::value, "--record-every", "K", "Recording",
     "a frame every K steps (default 6: 50 frames a second at 300 steps a second). Viewers slow down "
     "frames shorter than 20 ms.",
     read_record_every},
    {Kind::value, "--record-scale", "N", "Recording",
     "frames of the 4:3 picture the window shows at N times 320x240 (1 to 16); default the mode's own "
     "320x200 pixels",
     read_record_scale},
    {Kind::value, "--record-format", "gif|webp", "Recording",
     "the format of the recordings Shift+F12 starts and stops in the window and the terminal (default gif); "
     "they go where F12 saves its screenshots, named linetrail-YYYYMMDD-HHMMSS.gif (or .webp)",
     read_record_format, kRecordFormatWords},
    {Kind::help, "-h,--help", "", "", "show this help and exit", read_nothing},
    {Kind::version, "--version", "", "", "show the version and exit", read_nothing},
};

}  // namespace

std::span<const OptionDefinition> option_definitions() {
    // The span refers to the static table itself, so it and the entries reached through it stay
    // valid while the program runs.
    return kDefinitions;
}

// Each spelling of `names` in turn to `visit`, until it answers true.
template <typename Visit>
bool any_spelling(std::string_view names, Visit visit) {
    // For "-h,--help" the first pass visits "-h" and leaves "--help"; the second finds no comma,
    // visits the rest and ends the loop. An empty list visits nothing and answers false.
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        if (visit(names.substr(0, comma))) return true;
        // The npos case needs its own branch: npos + 1 is 0, and substr(0) would give the same
        // name again without end.
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    }
    return false;
}

// The visitor answers false each time so that the walk reaches the last name. The views point into
// `names` and must not outlive the definition.
std::vector<std::string_view> OptionDefinition::spellings() const {
    std::vector<std::string_view> all;
    any_spelling(names, [&all](std::string_view name) {
        all.push_back(name);
        return false;
    });
    return all;
}

// Compares the whole name, dashes and case included, so an abbreviation such as "--clo" does not
// match. Any "=value" has to be cut off before the call.
bool OptionDefinition::spelled(std::string_view name) const {
    return any_spelling(names, [name](std::string_view spelling) { return spelling == name; });
}

std::string OptionDefinition::long_name() const {
    // The fallback when no spelling starts with two dashes is the whole list as written, commas
    // included.
    std::string_view found = names;
    any_spelling(names, [&found](std::string_view name) {
        if (name.starts_with("--")) found = name;
        // Answering true stops the walk at the first long spelling: "-h,--help" gives "--help",
        // and "--root,-root" gives "--root" on the first visit.
        return name.starts_with("--");
    });
    return std::string(found);
}

}  // namespace linetrail::host
