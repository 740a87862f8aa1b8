// The `linetrail` command line. The program itself takes none; these
// options set up the virtual PC it runs on and the host around it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/config/display_options.h"
#include "host/config/recording_formats.h"
#include "host/keys/key_script.h"
#include "pc/time_of_day.h"

namespace linetrail::host {

// The version is the project's, from the build.
inline constexpr const char* kVersionLine = "linetrail " LINETRAIL_VERSION;
// The pace of a run a person watches: about what the original hardware made.
inline constexpr std::uint32_t kWatchedStepsPerSecond = 300;

// --record, --record-every, --record-scale: an animation of the run;
// --record-format: what Shift+F12 records in.
struct RecordOptions {
    static constexpr std::uint32_t kDefaultEvery = 6;
    std::string file;                     // empty: nothing recorded
    std::uint32_t every = kDefaultEvery;  // a frame after every this many steps
    int scale = 0;  // 0: the mode's own resolution; N: the 4:3 picture at N times 320x240
    // Whether --record-every, --record-scale or --record-format was given:
    // the first two mean nothing without --record or the third, which is
    // checked once all are read.
    bool every_given = false;
    bool scale_given = false;
    RecordingFormat key_format = RecordingFormat::gif;  // Shift+F12's recordings
    bool format_given = false;
};

struct Options {
    DisplayKind display = DisplayKind::automatic;
    std::optional<pc::TimeOfDay> clock;  // empty: the host's local time
    std::uint8_t start_mode = 3;
    std::optional<std::uint16_t> equipment;  // empty: what the machine starts with
    std::vector<ScriptedKey> keys;
    std::optional<std::uint32_t> stop_after;  // empty: until the program ends
    std::string snapshot;                     // empty: none written
    int snapshot_scale = 0;  // 0: the mode's own resolution; N: the 4:3 picture at N times 320x240
    std::string vram;
    std::string trace;
    // Steps a second, 0 for as fast as it goes; empty: the display's default
    // (as fast as it goes without a display, else kWatchedStepsPerSecond).
    std::optional<std::uint32_t> speed;
    FrontEndOptions front_end;
    // --root: draw into the screensaver daemon's window (or the root
    // window); settled into front_end.foreign_window after parsing.
    bool root = false;
    RecordOptions record;
};

// One option, whole: its name, what --help says of it, and how its value is
// read. The parser, --help and the shell's completion are all made from the
// list of these, so an option is added by adding its entry (and the setting
// it fills in above).
struct OptionDefinition {
    enum class Kind { value, flag, help, version };
    Kind kind = Kind::value;
    // Every spelling, comma-separated: "--clock", "-h,--help". One starts
    // with "--"; a single letter makes a short option; a single-dash word
    // ("-root") is taken only as itself, as X screensaver programs take it.
    const char* names = "";
    // What --help shows after '=': "HH:MM:SS[.CC]"; "FILE", "FILE.png": a
    // file name (with that extension), which the completion offers.
    const char* value = "";
    const char* section = "";  // the heading it is listed under in --help
    const char* help = "";     // one paragraph; --help wraps it
    // Sets `options` from the option's text (a flag's is empty). Empty when
    // the text is accepted, else what follows "linetrail: --name: " in the
    // refusal, as "expected ..., got '...'".
    std::string (*read)(const std::string& text, Options& options) = nullptr;
    // The words the value is one of, space-separated, for the completion
    // to offer ("auto window terminal none"); empty when it is free text.
    const char* choices = "";

    std::string long_name() const;                    // "--help" of "-h,--help"
    std::vector<std::string_view> spellings() const;  // "-h", "--help"
    bool spelled(std::string_view name) const;        // whether `name` is one of them
};

// Every option, in the order --help lists them.
std::span<const OptionDefinition> option_definitions();

struct CommandLine {
    enum class Action { run, show_help, show_version, refuse };
    Action action = Action::run;
    Options options;      // for run
    std::string message;  // refuse: one line, "linetrail: ..."
};

// Reads the command line; touches nothing else but getopt's globals.
CommandLine parse_command_line(int argc, const char* const* argv);

// What --help prints.
std::string help_text();

// The speed a run goes at once its display is known.
std::uint32_t steps_per_second(const Options& options, DisplayKind resolved_display);

}  // namespace linetrail::host
