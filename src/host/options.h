// The `linetrail` command line. The program itself takes none; these
// options set up the virtual PC it runs on and the host around it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/front_end.h"
#include "host/key_script.h"
#include "pc/time_of_day.h"

namespace linetrail::host {

inline constexpr const char* kVersionLine = "linetrail 1.0.0";
// The pace of a run a person watches: about what the original hardware made.
inline constexpr std::uint32_t kWatchedStepsPerSecond = 300;

// --record, --record-every, --record-scale: an animated GIF of the run.
struct RecordOptions {
    static constexpr std::uint32_t kDefaultEvery = 6;
    std::string file;                     // empty: nothing recorded
    std::uint32_t every = kDefaultEvery;  // a frame after every this many steps
    int scale = 0;  // 0: the mode's own resolution; N: the 4:3 picture at N times 320x240
};

struct Options {
    DisplayKind display = DisplayKind::automatic;
    std::optional<pc::TimeOfDay> clock;  // empty: the host's local time
    std::uint8_t start_mode = 3;
    std::optional<std::uint16_t> equipment;  // empty: what the machine starts with
    std::vector<ScriptedKey> keys;
    std::optional<std::uint32_t> stop_after;  // empty: until the program ends
    std::string snapshot;                     // empty: none written
    std::string vram;
    std::string trace;
    // Steps a second, 0 for as fast as it goes; empty: the display's default
    // (as fast as it goes without a display, else kWatchedStepsPerSecond).
    std::optional<std::uint32_t> speed;
    FrontEndOptions front_end;
    RecordOptions record;
};

struct CommandLine {
    enum class Action { run, show_help, show_version, refuse };
    Action action = Action::run;
    Options options;      // for run
    std::string message;  // refuse: one line, "linetrail: ..."
};

// Reads the command line; touches nothing else.
CommandLine parse_command_line(int argc, const char* const* argv);

// What --help prints.
std::string help_text();

// The speed a run goes at once its display is known.
std::uint32_t steps_per_second(const Options& options, DisplayKind resolved_display);

}  // namespace linetrail::host
