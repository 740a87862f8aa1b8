/*
 * Drives the command line parser from argument lists to either filled-in Options or the exact
 * one-line refusal. Nearly all tests go through parse(), which puts the program's name in front
 * and returns a CommandLine whose action says which of its other members matter: options for a
 * run, message for a refusal. Tables written by hand fix particular values and wordings, while the
 * parameterized suites take their cases from option_definitions(), so an option added there is
 * tested without a change here. The help text and the default speed are checked apart from the
 * parsing.
 */
#include "host/config/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "test_name.h"

namespace linetrail::host {
namespace {

// Takes the arguments without the program's name, so parse({"--help"}) passes a count of 2. The
// array holds pointers into the caller's strings, which outlive the call, and has no closing null
// pointer: the count alone marks its end.
CommandLine parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"linetrail"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, NoOptionsGiveTheDefaults) {
    const CommandLine line = parse({});
    // ASSERT, not EXPECT: the options of a refused line would only add failures that hide the
    // message shown here.
    ASSERT_EQ(line.action, CommandLine::Action::run) << line.message;
    const Options& options = line.options;
    EXPECT_EQ(options.display, DisplayKind::automatic);
    // An empty optional keeps "not given" apart from a given zero. Both --equipment=0 and
    // --speed=max store a 0, as the table of good values shows, and must not be taken for an
    // absent option.
    EXPECT_FALSE(options.clock.has_value());
    EXPECT_EQ(options.start_mode, 3);
    EXPECT_FALSE(options.equipment.has_value());
    EXPECT_TRUE(options.keys.empty());
    EXPECT_FALSE(options.stop_after.has_value());
    EXPECT_TRUE(options.snapshot.empty());
    EXPECT_TRUE(options.vram.empty());
    EXPECT_TRUE(options.trace.empty());
    EXPECT_FALSE(options.speed.has_value());
    // The scales are plain numbers with no optional around them. They can use 0 for "not given"
    // because the option itself accepts only 1 to 16.
    EXPECT_EQ(options.front_end.scale, 0);
    EXPECT_FALSE(options.front_end.fullscreen);
    EXPECT_FALSE(options.front_end.foreign_window.has_value());
    EXPECT_TRUE(options.record.file.empty());
    // This has its value even when no file is named, since a recording started with the key is
    // made from the same record settings.
    EXPECT_EQ(options.record.every, 6u);
    EXPECT_EQ(options.record.scale, 0);
}

// Each case pairs a command line with a check of just the members it is about. Values at the edge
// of a range are here, and the first ones beyond it are in the table of refusals: start mode 7 and
// 8, equipment 65535 and 65536, stop-after 4294967295 and 4294967296. A range that changes needs
// both tables changed.
TEST(CommandLine, GoodValuesAreRead) {
    struct Case {
        std::vector<std::string> arguments;
        // Returns nothing because the ASSERT macros used inside some checks can stand only in a
        // function returning void.
        std::function<void(const Options&)> check;
    };
    const Case cases[] = {
        {{"--display=none"}, [](const Options& o) { EXPECT_EQ(o.display, DisplayKind::none); }},
        {{"--display", "window"}, [](const Options& o) { EXPECT_EQ(o.display, DisplayKind::window); }},
        {{"--display=terminal"}, [](const Options& o) { EXPECT_EQ(o.display, DisplayKind::terminal); }},
        {{"--display=auto"}, [](const Options& o) { EXPECT_EQ(o.display, DisplayKind::automatic); }},
        {{"--clock=12:00:37"},
         [](const Options& o) {
             // A failure here leaves the lambda only, before the empty optional is dereferenced;
             // the loop then goes on to the next case.
             ASSERT_TRUE(o.clock);
             EXPECT_EQ(o.clock->hour, 12);
             EXPECT_EQ(o.clock->minute, 0);
             EXPECT_EQ(o.clock->second, 37);
             // The hundredths may be left out and then count as 0. When given they need two
             // digits: .99 is read as 99, while .5 is refused in the table below rather than taken
             // as 50 or 5.
             EXPECT_EQ(o.clock->hundredths, 0);
         }},
        {{"--clock=23:59:59.99"},
         [](const Options& o) {
             ASSERT_TRUE(o.clock);
             EXPECT_EQ(o.clock->second, 59);
             EXPECT_EQ(o.clock->hundredths, 99);
         }},
        {{"--start-mode=0"}, [](const Options& o) { EXPECT_EQ(o.start_mode, 0); }},
        {{"--start-mode=7"}, [](const Options& o) { EXPECT_EQ(o.start_mode, 7); }},
        {{"--equipment=0x3D"}, [](const Options& o) { EXPECT_EQ(o.equipment, std::uint16_t{0x3D}); }},
        {{"--equipment=0XFFFF"}, [](const Options& o) { EXPECT_EQ(o.equipment, std::uint16_t{0xFFFF}); }},
        {{"--equipment=65"}, [](const Options& o) { EXPECT_EQ(o.equipment, std::uint16_t{65}); }},
        {{"--equipment=0"}, [](const Options& o) { EXPECT_EQ(o.equipment, std::uint16_t{0}); }},
        {{"--keys=2:a,1:esc"},
         [](const Options& o) {
             // The keys keep the order in which they were written, step 2 before step 1, and are
             // not sorted by step. Each key word is laid out as the PC BIOS gives it, scan code in
             // the high byte and ASCII in the low one: 0x1E61 is scan code 1E with 'a' (61), and
             // 0x011B is scan code 01 with Escape (1B).
             const std::vector<ScriptedKey> expected{{2, {0x1E61, false}}, {1, {0x011B, false}}};
             EXPECT_EQ(o.keys, expected);
         }},
        {{"--stop-after=1"}, [](const Options& o) { EXPECT_EQ(o.stop_after, 1u); }},
        {{"--stop-after=4294967295"}, [](const Options& o) { EXPECT_EQ(o.stop_after, 4294967295u); }},
        {{"--speed=max"}, [](const Options& o) { EXPECT_EQ(o.speed, 0u); }},
        {{"--speed=300"}, [](const Options& o) { EXPECT_EQ(o.speed, 300u); }},
        {{"--speed=1"}, [](const Options& o) { EXPECT_EQ(o.speed, 1u); }},
        {{"--snapshot=shot.png", "--vram", "screen.bin", "--trace=calls.txt"},
         [](const Options& o) {
             // One line mixes both ways to give a value, attached with "=" and as the next
             // argument, to show that they can stand side by side.
             EXPECT_EQ(o.snapshot, "shot.png");
             EXPECT_EQ(o.vram, "screen.bin");
             EXPECT_EQ(o.trace, "calls.txt");
         }},
        {{"--scale=3", "--fullscreen"},
         [](const Options& o) {
             EXPECT_EQ(o.front_end.scale, 3);
             EXPECT_TRUE(o.front_end.fullscreen);
         }},
        {{"--scale=16"}, [](const Options& o) { EXPECT_EQ(o.front_end.scale, 16); }},
        // Screensaver mode: always a window, never one of our own.
        {{"--root"},
         [](const Options& o) {
             // --root chooses the window display by itself, with no --display on the line. It
             // stores a default-made ForeignWindow, which differs from an empty optional: the
             // foreign window is wanted, but no id was given for it.
             EXPECT_EQ(o.display, DisplayKind::window);
             EXPECT_EQ(o.front_end.foreign_window, ForeignWindow{});
         }},
        {{"--window-id=0x1c00007"},
         [](const Options& o) {
             EXPECT_EQ(o.display, DisplayKind::window);
             EXPECT_EQ(o.front_end.foreign_window, (ForeignWindow{ForeignWindow::Source::given, 0x1C00007}));
         }},
        {{"--window-id", "29360135"},
         [](const Options& o) {
             // 29360135 is 0x1C00007 in decimal, so this names the same window as the case before,
             // and the hex digits there may be in small letters.
             EXPECT_EQ(o.front_end.foreign_window, (ForeignWindow{ForeignWindow::Source::given, 29360135}));
         }},
        {{"--window-id=0xFFFFFFFF", "--display=window", "--scale=2"},
         [](const Options& o) {
             // The largest id that fits in 32 bits; 0x100000000 is refused below. An explicit
             // --display=window agrees with a foreign window and is let through, while terminal
             // and none contradict it and are refused.
             EXPECT_EQ(o.front_end.foreign_window, (ForeignWindow{ForeignWindow::Source::given, 0xFFFFFFFF}));
             EXPECT_EQ(o.front_end.scale, 2);
         }},
        // A settings dialog's preview adds --window-id to the daemon's
        // command line, --root and all: the window it names wins.
        {{"--root", "--window-id", "0x400008"},
         [](const Options& o) {
             EXPECT_EQ(o.front_end.foreign_window, (ForeignWindow{ForeignWindow::Source::given, 0x400008}));
         }},
        // The screensaver daemon's own spellings, as its programs take them.
        {{"-root"},
         [](const Options& o) {
             EXPECT_EQ(o.display, DisplayKind::window);
             EXPECT_EQ(o.front_end.foreign_window, ForeignWindow{});
         }},
        {{"-root", "-window-id", "0x400008"},
         [](const Options& o) {
             EXPECT_EQ(o.front_end.foreign_window, (ForeignWindow{ForeignWindow::Source::given, 0x400008}));
         }},
        {{"-window-id=77"},
         [](const Options& o) {
             EXPECT_EQ(o.front_end.foreign_window, (ForeignWindow{ForeignWindow::Source::given, 77}));
         }},
        // A value that starts with '-' is given attached, or as a path.
        {{"--vram=-x", "--trace", "./-t", "--snapshot", "-"},
         [](const Options& o) {
             // As an argument of its own, a lone "-" is still taken for a value, and so is "-5" in
             // the next case. Something like "-x" is not:
             // RefusesANextArgumentThatLooksLikeAnOption covers that side of the rule.
             EXPECT_EQ(o.vram, "-x");
             EXPECT_EQ(o.trace, "./-t");
             EXPECT_EQ(o.snapshot, "-");
         }},
        {{"--vram", "-5"}, [](const Options& o) { EXPECT_EQ(o.vram, "-5"); }},
        // "--" ends the options; nothing follows it here.
        {{"--stop-after=7", "--"}, [](const Options& o) { EXPECT_EQ(o.stop_after, 7u); }},
        {{"--root", "--speed=1000"},
         [](const Options& o) {
             EXPECT_TRUE(o.front_end.foreign_window.has_value());
             EXPECT_EQ(o.speed, 1000u);
         }},
        {{"--record=run.gif"},
         [](const Options& o) {
             EXPECT_EQ(o.record.file, "run.gif");
             EXPECT_EQ(o.record.every, 6u);
             EXPECT_EQ(o.record.scale, 0);
         }},
        {{"--record", "out/x.gif", "--record-every=1", "--record-scale=16"},
         [](const Options& o) {
             EXPECT_EQ(o.record.file, "out/x.gif");
             EXPECT_EQ(o.record.every, 1u);
             EXPECT_EQ(o.record.scale, 16);
         }},
        {{"--record=a.gif", "--record-every=4294967295", "--record-scale=1"},
         [](const Options& o) {
             EXPECT_EQ(o.record.every, 4294967295u);
             EXPECT_EQ(o.record.scale, 1);
         }},
        {{"--record=run.webp"},
         [](const Options& o) {
             EXPECT_EQ(o.record.file, "run.webp");
             // The extension of --record's file leaves key_format alone. That member is the format
             // of a recording started with the key, and --record-format is what sets it, so a
             // .webp file here goes together with gif there.
             EXPECT_EQ(o.record.key_format, RecordingFormat::gif);
         }},
        {{"--record-format=webp", "--record-every=3", "--record-scale=2"},
         [](const Options& o) {
             // --record-every and --record-scale are accepted without a file here because
             // --record-format is on the line. With neither it nor --record they are refused, as
             // the next table shows.
             EXPECT_TRUE(o.record.file.empty());
             EXPECT_EQ(o.record.key_format, RecordingFormat::webp);
             EXPECT_EQ(o.record.every, 3u);
             EXPECT_EQ(o.record.scale, 2);
         }},
        {{"--record-format=gif"},
         [](const Options& o) { EXPECT_EQ(o.record.key_format, RecordingFormat::gif); }},
        {{"--stretch"}, [](const Options& o) { EXPECT_TRUE(o.front_end.stretch); }},
        {{"--display=window"}, [](const Options& o) { EXPECT_EQ(o.front_end.look, Look::sharp); }},
        {{"--look=sharp"}, [](const Options& o) { EXPECT_EQ(o.front_end.look, Look::sharp); }},
        {{"--look=whole"}, [](const Options& o) { EXPECT_EQ(o.front_end.look, Look::whole); }},
        {{"--root", "--look", "crt"}, [](const Options& o) { EXPECT_EQ(o.front_end.look, Look::crt); }},
        {{"--display=window"}, [](const Options& o) { EXPECT_FALSE(o.front_end.stretch); }},
        {{"--snapshot=s.png"}, [](const Options& o) { EXPECT_EQ(o.snapshot_scale, 0); }},
        {{"--snapshot=s.png", "--snapshot-scale=16"},
         [](const Options& o) { EXPECT_EQ(o.snapshot_scale, 16); }},
    };
    for (const Case& c : cases) {
        // The trace lasts until the end of this pass of the loop, so failures inside the case's
        // check name the command line as well.
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine line = parse(c.arguments);
        // This ends the whole test, later cases included, when a line that should be good is
        // refused.
        ASSERT_EQ(line.action, CommandLine::Action::run) << line.message;
        c.check(line.options);
    }
}

// The whole message is compared, so a change of wording in the parser has to be made here too.
// Some lines hold a single bad value. Others hold options that are each good alone but not
// together, such as --speed with --speed-slider, or that need another one, such as
// --snapshot-scale without --snapshot.
TEST(CommandLine, BadOptionsAndValuesAreRefusedInOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The one-dash spellings -root and -window-id are reported under their two-dash names, so
    // "-root=1" is answered with "--root: expected no value", and "-root" twice counts as --root
    // given twice. An unknown word is quoted as it was typed. For --record, the extension must be
    // in small letters and have a name in front of it: run.GIF, .gif and out/.gif are all refused.
    const Case cases[] = {
        {{"--clock=25:00:00"}, "linetrail: --clock: expected HH:MM:SS[.CC], got '25:00:00'"},
        {{"--clock=12:60:00"}, "linetrail: --clock: expected HH:MM:SS[.CC], got '12:60:00'"},
        {{"--clock=1:00:00"}, "linetrail: --clock: expected HH:MM:SS[.CC], got '1:00:00'"},
        {{"--clock=12:00:00.5"}, "linetrail: --clock: expected HH:MM:SS[.CC], got '12:00:00.5'"},
        {{"--display=sdl"}, "linetrail: --display: expected auto, window, terminal or none, got 'sdl'"},
        {{"--display=None"}, "linetrail: --display: expected auto, window, terminal or none, got 'None'"},
        {{"--speed-slider=101"},
         "linetrail: --speed-slider: expected a slider position from 0 to 100, got '101'"},
        {{"--speed-slider=-1"},
         "linetrail: --speed-slider: expected a slider position from 0 to 100, got '-1'"},
        {{"--speed-slider=50.5"},
         "linetrail: --speed-slider: expected a slider position from 0 to 100, got '50.5'"},
        {{"--speed=300", "--speed-slider=50"},
         "linetrail: --speed-slider: cannot be given with --speed: both set the speed"},
        {{"--start-mode=8"}, "linetrail: --start-mode: expected a video mode from 0 to 7, got '8'"},
        {{"--start-mode=-1"}, "linetrail: --start-mode: expected a video mode from 0 to 7, got '-1'"},
        {{"--start-mode=0x3"}, "linetrail: --start-mode: expected a video mode from 0 to 7, got '0x3'"},
        {{"--equipment=65536"},
         "linetrail: --equipment: expected a word from 0 to 65535 (decimal, or hex as 0x...), got '65536'"},
        {{"--equipment=0x10000"},
         "linetrail: --equipment: expected a word from 0 to 65535 (decimal, or hex as 0x...), got '0x10000'"},
        {{"--equipment=3Dh"},
         "linetrail: --equipment: expected a word from 0 to 65535 (decimal, or hex as 0x...), got '3Dh'"},
        {{"--equipment=0x"},
         "linetrail: --equipment: expected a word from 0 to 65535 (decimal, or hex as 0x...), got '0x'"},
        {{"--keys=1:escape"}, "linetrail: --keys: unknown key 'escape' in '1:escape'"},
        {{"--keys=esc"}, "linetrail: --keys: expected STEP:KEY, got 'esc'"},
        {{"--keys=0:esc"}, "linetrail: --keys: step must be a whole number from 1, got '0:esc'"},
        {{"--stop-after=0"}, "linetrail: --stop-after: expected a number of steps from 1, got '0'"},
        {{"--stop-after=ten"}, "linetrail: --stop-after: expected a number of steps from 1, got 'ten'"},
        {{"--stop-after=4294967296"},
         "linetrail: --stop-after: expected a number of steps from 1, got '4294967296'"},
        {{"--speed=0"}, "linetrail: --speed: expected steps per second from 1, or max, got '0'"},
        {{"--speed=fast"}, "linetrail: --speed: expected steps per second from 1, or max, got 'fast'"},
        {{"--speed=-5"}, "linetrail: --speed: expected steps per second from 1, or max, got '-5'"},
        {{"--look=CRT"}, "linetrail: --look: expected sharp, whole or crt, got 'CRT'"},
        {{"--look=soft"}, "linetrail: --look: expected sharp, whole or crt, got 'soft'"},
        {{"--look=crt", "--look=whole"}, "linetrail: --look given more than once"},
        {{"--scale=0"}, "linetrail: --scale: expected a whole number from 1 to 16, got '0'"},
        {{"--scale=17"}, "linetrail: --scale: expected a whole number from 1 to 16, got '17'"},
        {{"--record=run.png"},
         "linetrail: --record: expected a file name ending in .gif or .webp, got 'run.png'"},
        {{"--record=run.GIF"},
         "linetrail: --record: expected a file name ending in .gif or .webp, got 'run.GIF'"},
        {{"--record=.gif"}, "linetrail: --record: expected a file name ending in .gif or .webp, got '.gif'"},
        {{"--record=out/.gif"},
         "linetrail: --record: expected a file name ending in .gif or .webp, got 'out/.gif'"},
        {{"--record=a.gif", "--record-every=0"},
         "linetrail: --record-every: expected a number of steps from 1, got '0'"},
        {{"--record=a.gif", "--record-every=six"},
         "linetrail: --record-every: expected a number of steps from 1, got 'six'"},
        {{"--record=a.gif", "--record-every=4294967296"},
         "linetrail: --record-every: expected a number of steps from 1, got '4294967296'"},
        {{"--record=a.gif", "--record-scale=0"},
         "linetrail: --record-scale: expected a whole number from 1 to 16, got '0'"},
        {{"--record=a.gif", "--record-scale=17"},
         "linetrail: --record-scale: expected a whole number from 1 to 16, got '17'"},
        {{"--record-every=6"}, "linetrail: --record-every needs --record or --record-format"},
        {{"--record-scale=2"}, "linetrail: --record-scale needs --record or --record-format"},
        {{"--record-format=png"}, "linetrail: --record-format: expected gif or webp, got 'png'"},
        {{"--record-format=GIF"}, "linetrail: --record-format: expected gif or webp, got 'GIF'"},
        {{"--record-format=.webp"}, "linetrail: --record-format: expected gif or webp, got '.webp'"},
        {{"--record-format=gif", "--record-format=webp"}, "linetrail: --record-format given more than once"},
        {{"--snapshot-scale=2"}, "linetrail: --snapshot-scale needs --snapshot"},
        {{"--snapshot=s.png", "--snapshot-scale=0"},
         "linetrail: --snapshot-scale: expected a whole number from 1 to 16, got '0'"},
        {{"--snapshot=s.png", "--snapshot-scale=17"},
         "linetrail: --snapshot-scale: expected a whole number from 1 to 16, got '17'"},
        {{"--record=a.gif", "--record=b.gif"}, "linetrail: --record given more than once"},
        {{"--bogus"}, "linetrail: unknown option '--bogus' (see --help)"},
        {{"--clock=12:00:00", "-x"}, "linetrail: unknown option '-x' (see --help)"},
        {{"shot.png"}, "linetrail: unexpected argument 'shot.png' (linetrail takes options only)"},
        {{"--clock=12:00:00", "--clock=13:00:00"}, "linetrail: --clock given more than once"},
        {{"--keys=1:a", "--keys=2:b"}, "linetrail: --keys given more than once"},
        {{"--window-id=0"},
         "linetrail: --window-id: expected an X window id (decimal, or hex as 0x...), got '0'"},
        {{"--window-id=0x100000000"},
         "linetrail: --window-id: expected an X window id (decimal, or hex as 0x...), got '0x100000000'"},
        {{"--window-id=window"},
         "linetrail: --window-id: expected an X window id (decimal, or hex as 0x...), got 'window'"},
        {{"--window-id=-5"},
         "linetrail: --window-id: expected an X window id (decimal, or hex as 0x...), got '-5'"},
        {{"--window-id=1", "--window-id=2"}, "linetrail: --window-id given more than once"},
        {{"--root", "--display=terminal"},
         "linetrail: --root draws in a window; it cannot be used with --display=terminal"},
        {{"--window-id=0x1", "--display=none"},
         "linetrail: --window-id draws in a window; it cannot be used with --display=none"},
        {{"--root", "--fullscreen"},
         "linetrail: --root draws in a window that is not its own; --fullscreen cannot be used with it"},
        // Only the daemon's two words are taken with one dash.
        {{"-display=none"}, "linetrail: unknown option '-display=none' (see --help)"},
        {{"-rootx"}, "linetrail: unknown option '-rootx' (see --help)"},
        {{"-r"}, "linetrail: unknown option '-r' (see --help)"},
        {{"-Root"}, "linetrail: unknown option '-Root' (see --help)"},
        {{"-fullscreen"}, "linetrail: unknown option '-fullscreen' (see --help)"},
        {{"-root=1"}, "linetrail: --root: expected no value, got '1'"},
        {{"-window-id"}, "linetrail: --window-id: a value is needed"},
        {{"-root", "-root"}, "linetrail: --root given more than once"},
        {{"-root", "-window-id", "-5"},
         "linetrail: --window-id: expected an X window id (decimal, or hex as 0x...), got '-5'"},
        // Names are taken in full only, so that a new option never changes
        // what an old command line means.
        {{"--disp=none"}, "linetrail: unknown option '--disp=none' (see --help)"},
        {{"--record-e=3"}, "linetrail: unknown option '--record-e=3' (see --help)"},
        {{"--stop", "5"}, "linetrail: unknown option '--stop' (see --help)"},
        {{"--rec"}, "linetrail: unknown option '--rec' (see --help)"},
        {{"--displayx=none"}, "linetrail: unknown option '--displayx=none' (see --help)"},
        {{"--=none"}, "linetrail: unknown option '--=none' (see --help)"},
        {{"---display=none"}, "linetrail: unknown option '---display=none' (see --help)"},
        // Whatever follows "--" is an argument, and linetrail takes none.
        {{"--stop-after=1", "--", "x"}, "linetrail: unexpected argument 'x' (linetrail takes options only)"},
        {{"--", "--help"}, "linetrail: unexpected argument '--help' (linetrail takes options only)"},
        {{"-"}, "linetrail: unexpected argument '-' (linetrail takes options only)"},
        {{""}, "linetrail: unexpected argument '' (linetrail takes options only)"},
        // A number option's negative value is the reader's to refuse.
        {{"--speed", "-5"}, "linetrail: --speed: expected steps per second from 1, or max, got '-5'"},
        {{"--start-mode", "-1"}, "linetrail: --start-mode: expected a video mode from 0 to 7, got '-1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine line = parse(c.arguments);
        // EXPECT throughout, so one wrong message does not keep the remaining cases from being
        // tried. An accepted line fails here first, which tells it apart from a refusal with
        // another wording.
        EXPECT_EQ(line.action, CommandLine::Action::refuse);
        EXPECT_EQ(line.message, c.message);
    }
}

// An output named for another format than the one it is written in is
// refused before anything runs; any other name is taken as it is.
struct OutputNameCase {
    // Free text with blanks, made into the test's name by test_name.
    const char* what;
    std::string argument;
    std::string refusal;  // empty: accepted
};

class OutputName : public testing::TestWithParam<OutputNameCase> {};

// Takes one argument a case and lets the expected refusal choose the branch. "--snapshot=shot.v2"
// has none, so the line must run; "--snapshot=shot.jpg" has one, so the line must be refused with
// just that text.
TEST_P(OutputName, IsRefusedOnlyWhenItNamesAnotherFormat) {
    const CommandLine line = parse({GetParam().argument});
    if (GetParam().refusal.empty()) {
        EXPECT_EQ(line.action, CommandLine::Action::run) << line.message;
    } else {
        EXPECT_EQ(line.action, CommandLine::Action::refuse);
        EXPECT_EQ(line.message, GetParam().refusal);
    }
}

// For --snapshot, only the last part of the path counts, so old.jpg/shot passes. Capitals make no
// difference there, so SHOT.PNG passes and SHOT.JPEG is refused, with the name quoted as given. An
// extension that stands for no picture or video, such as .v2, passes too. --record works the other
// way round: it needs one of its own two extensions, so a wrong name gets the message of its value
// reader and not one about a JPEG or a PNG.
INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputName,
    testing::Values(
        OutputNameCase{"snapshot named png", "--snapshot=shot.png", ""},
        OutputNameCase{"snapshot named PNG in capitals", "--snapshot=SHOT.PNG", ""},
        OutputNameCase{"snapshot with no extension", "--snapshot=shot", ""},
        OutputNameCase{"snapshot with an extension of no picture", "--snapshot=shot.v2", ""},
        OutputNameCase{"snapshot in a folder with a dot", "--snapshot=old.jpg/shot", ""},
        OutputNameCase{
            "snapshot named jpg", "--snapshot=shot.jpg",
            "linetrail: --snapshot: 'shot.jpg' is the name of a JPEG picture, but a snapshot is a PNG "
            "(.png)"},
        OutputNameCase{
            "snapshot named JPEG in capitals", "--snapshot=SHOT.JPEG",
            "linetrail: --snapshot: 'SHOT.JPEG' is the name of a JPEG picture, but a snapshot is a PNG "
            "(.png)"},
        OutputNameCase{
            "snapshot named gif", "--snapshot=shot.gif",
            "linetrail: --snapshot: 'shot.gif' is the name of a GIF picture, but a snapshot is a PNG "
            "(.png)"},
        OutputNameCase{
            "snapshot named webp", "--snapshot=shot.webp",
            "linetrail: --snapshot: 'shot.webp' is the name of a WebP picture, but a snapshot is a PNG "
            "(.png)"},
        OutputNameCase{"vram named bin", "--vram=screen.bin", ""},
        OutputNameCase{
            "vram named png", "--vram=screen.png",
            "linetrail: --vram: 'screen.png' is the name of a PNG picture, but the video memory is "
            "saved as raw bytes"},
        OutputNameCase{"trace named txt", "--trace=run.txt", ""},
        OutputNameCase{"trace named mp4", "--trace=run.mp4",
                       "linetrail: --trace: 'run.mp4' is the name of an MP4 video, but the trace is text"},
        OutputNameCase{"recording named png", "--record=run.png",
                       "linetrail: --record: expected a file name ending in .gif or .webp, got 'run.png'"},
        OutputNameCase{"recording named mp4", "--record=run.mp4",
                       "linetrail: --record: expected a file name ending in .gif or .webp, got 'run.mp4'"}),
    [](const testing::TestParamInfo<OutputNameCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a test's name, and the
        // descriptions above have blanks.
        return test_support::test_name(info.param.what);
    });

TEST(CommandLine, AMissingValueIsRefusedInOneLine) {
    for (const char* option :
         {"--clock", "--snapshot", "--keys", "--speed", "--window-id", "--record", "--record-every"}) {
        SCOPED_TRACE(option);
        // The option is the last argument, so there is no next one that could serve as its value.
        const CommandLine line = parse({option});
        EXPECT_EQ(line.action, CommandLine::Action::refuse);
        EXPECT_EQ(line.message, "linetrail: " + std::string(option) + ": a value is needed");
    }
    // An empty value is no value.
    for (const char* option : {"--snapshot=", "--vram=", "--trace=", "--clock=", "--record=",
                               "--record-every=", "--record-scale="}) {
        SCOPED_TRACE(option);
        const CommandLine line = parse({option});
        EXPECT_EQ(line.action, CommandLine::Action::refuse);
        // Only the form of the message is checked for these options: one line, beginning with the
        // program's name and an option. The exact words are left open.
        EXPECT_EQ(line.message.find('\n'), std::string::npos);
        // Searching backwards from position 0 can match at the very start only, so a result of 0
        // means "begins with".
        EXPECT_EQ(line.message.rfind("linetrail: --", 0), 0u) << line.message;
    }
}

// Asking for help or the version wins wherever it stands: after a good option, after a bad value
// or before an unknown option. It does not win after "--", where it is an ordinary argument, nor
// straight after an option that still needs its value; other tests here have both refused.
TEST(CommandLine, HelpAndVersionWinOverTheRest) {
    EXPECT_EQ(parse({"--help"}).action, CommandLine::Action::show_help);
    EXPECT_EQ(parse({"-h"}).action, CommandLine::Action::show_help);
    EXPECT_EQ(parse({"--clock=12:00:00", "--help"}).action, CommandLine::Action::show_help);
    // Values are read once the whole line is: a bad one does not hide --help.
    EXPECT_EQ(parse({"--clock=25:00:00", "--help"}).action, CommandLine::Action::show_help);
    EXPECT_EQ(parse({"--help", "--bogus"}).action, CommandLine::Action::show_help);
    EXPECT_EQ(parse({"--speed=0", "--version"}).action, CommandLine::Action::show_version);
    EXPECT_EQ(parse({"--version"}).action, CommandLine::Action::show_version);
    // The literal fixes the line users see, and the comparison after it keeps that line in step
    // with the LINETRAIL_VERSION macro. A new version therefore means changing this literal too.
    EXPECT_STREQ(kVersionLine, "linetrail 1.0.0");
    EXPECT_EQ(std::string(kVersionLine), std::string("linetrail ") + LINETRAIL_VERSION);
}

// A list written by hand, with words in it that are not options: an environment variable, the 300
// of the default speed, the F12 key and the name of a settings file.
// HelpListsEveryDefinedOptionWithinEightyColumns compares the help with the option table itself.
TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = help_text();
    for (const char* option :
         {"--display",      "--clock",      "--start-mode",  "--equipment", "--keys",
          "--stop-after",   "--snapshot",   "--vram",        "--trace",     "--speed",
          "--scale",        "--fullscreen", "--root",        "--window-id", "XSCREENSAVER_WINDOW",
          "--help",         "--version",    "300",           "--record",    "--record-every",
          "--record-scale", "F12",          "user-dirs.dirs"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// Position 25 gives 30 * 10^0.5 = 94.87, so 95, and position 75 gives 30 * 10^1.5 = 948.68, so
// 949. One step multiplies the speed by 10^(1/50), about 1.047. That adds little at the left end,
// 30 to 31, and much at the right end, 2865 to 3000.
TEST(CommandLine, TheSpeedSliderGoesTheSameFactorFasterAtEveryStep) {
    // Worked values of 30 * 10^(position / 50), rounded: a tenth of the
    // original 300 steps a second at the left end, ten times it at the right.
    const std::pair<const char*, std::uint32_t> positions[] = {
        {"0", 30}, {"1", 31}, {"25", 95}, {"50", 300}, {"75", 949}, {"99", 2865}, {"100", 3000}};
    for (const auto& [position, speed] : positions) {
        SCOPED_TRACE(position);
        const CommandLine line = parse({std::string("--speed-slider=") + position});
        ASSERT_EQ(line.action, CommandLine::Action::run) << line.message;
        // The slider writes to the same member as --speed, which is why the two are refused
        // together.
        EXPECT_EQ(line.options.speed, speed);
    }
}

TEST(CommandLine, HelpSaysF12SavesThePictureAsTheFrontEndShowsIt) {
    const std::string help = help_text();
    // The newline and two blanks tie the match to the start of an entry, so that a mention of F12
    // inside another entry's text is passed over.
    const std::size_t f12 = help.find("\n  F12 ");
    ASSERT_NE(f12, std::string::npos) << help;
    // Its entry: up to the next line that is not indented to the description.
    std::size_t end = help.find('\n', f12 + 1);
    // Descriptions start after 21 blanks, so a line beginning with that many still belongs to the
    // entry. At the help's last newline, end + 1 equals the help's size; compare accepts that
    // position, finds nothing equal to the blanks, and the loop ends.
    while (end != std::string::npos && help.compare(end + 1, 21, std::string(21, ' ')) == 0)
        end = help.find('\n', end + 1);
    std::string entry;
    // Joins the entry into one line with single blanks, so that a phrase can be found wherever the
    // help wraps it. "scale,", a newline, 21 blanks and "e.g." become "scale, e.g.". If no newline
    // ended the entry, end is npos and substr simply stops at the end of the help.
    for (const char c : help.substr(f12 + 1, end - f12 - 1)) {
        if (c != '\n' && (c != ' ' || entry.empty() || entry.back() != ' ')) entry += c;
        // back() has a character to look at here: the entry's text begins with a blank, which the
        // line above keeps because the entry is still empty.
        if (c == '\n' && entry.back() != ' ') entry += ' ';
    }
    // The window saves its own 4:3 picture (960x720 in a window three
    // times 320x240), the terminal the mode's pixels, as the manual page says.
    EXPECT_NE(entry.find("window: the 4:3 picture at the window's whole scale, e.g. 960x720 at 3"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("terminal: the mode's own pixels"), std::string::npos) << entry;
}

// "--start-mode" -> "start_mode": a test name.
std::string test_name_of(const std::string& option) {
    std::string name;
    // Drops the two leading dashes and turns the others into underscores, since GoogleTest allows
    // no dash in a test's name.
    for (const char c : option.substr(2)) name += c == '-' ? '_' : c;
    return name;
}

// The parameter is the long name of an option that takes a value. The tests of this suite hold for
// all such options alike, whatever their values mean, so they check only what does not depend on
// the kind of value.
class ValuedOption : public ::testing::TestWithParam<std::string> {};

// An empty value after "=" must not make the parser reach for the next argument. With "--vram="
// followed by "more", the line is refused over --vram and "more" is not used as the file's name.
TEST_P(ValuedOption, RefusesAnEmptyValueAndNeverTakesTheNextArgumentForIt) {
    const std::string name = GetParam();
    for (const char* next : {"--vram=x.bin", "--help", "--scale=2", "more"}) {
        SCOPED_TRACE(next);
        const CommandLine line = parse({name + "=", next});
        // This holds with --help as the next argument too. An empty value is refused even there,
        // while a value that is merely bad, such as --clock=25:00:00, lets a later --help win.
        EXPECT_EQ(line.action, CommandLine::Action::refuse);
        EXPECT_EQ(line.message.rfind("linetrail: " + name + ": ", 0), 0u) << line.message;
        EXPECT_EQ(line.message.find('\n'), std::string::npos);
        // Refusals quote the value they got. If the next argument had been taken for the value,
        // its text would show up in the message.
        EXPECT_EQ(line.message.find(next), std::string::npos) << line.message;
    }
}

std::vector<std::string> options_that(bool take_a_value) {
    std::vector<std::string> chosen;
    for (const OptionDefinition& definition : option_definitions()) {
        // Asking with true and with false splits the table in two with nothing left over: an
        // option is tested either as a ValuedOption or as a Flag. A kind that is not a value
        // counts as a flag.
        if ((definition.kind == OptionDefinition::Kind::value) == take_a_value) {
            chosen.push_back(definition.long_name());
        }
    }
    return chosen;
}

// "--vram --stop-after=100": the option was meant, not a file of that name.
TEST_P(ValuedOption, RefusesANextArgumentThatLooksLikeAnOption) {
    const std::string name = GetParam();
    // These are refused for number, file and word options alike. "--" and "--help" lose their
    // usual meaning in this place, and "-root" counts as an option although it has one dash. The
    // last one holds a newline, to show that the quoted argument is escaped.
    for (const std::string next : {"--stop-after=100", "--help", "-x", "--", "-root", "-\n"}) {
        SCOPED_TRACE(next);
        const CommandLine line = parse({name, next});
        EXPECT_EQ(line.action, CommandLine::Action::refuse);
        const std::string shown = next == "-\n" ? "-\\n" : next;
        // For --vram followed by --help this reads "linetrail: --vram: a value is needed; '--help'
        // looks like an option", and then the advice to write --vram=VALUE.
        EXPECT_EQ(line.message, "linetrail: " + name + ": a value is needed; '" + shown +
                                    "' looks like an option (give a value that starts with '-' as " + name +
                                    "=VALUE)");
    }
}

TEST_P(ValuedOption, RefusesAMissingValueAtTheEnd) {
    const std::string name = GetParam();
    // When the option under test is --stop-after itself, the line holds it twice. The missing
    // value is then what gets reported, not the repetition.
    EXPECT_EQ(parse({"--stop-after=1", name}).message, "linetrail: " + name + ": a value is needed");
}

INSTANTIATE_TEST_SUITE_P(Every, ValuedOption, ::testing::ValuesIn(options_that(true)),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return test_name_of(info.param);
                         });

class Flag : public ::testing::TestWithParam<std::string> {};

// A flag followed by "=" is refused whatever comes after the sign, even nothing: for --fullscreen,
// "--fullscreen=" gives "expected no value, got ''". Dropping an empty value without a word would
// break this.
TEST_P(Flag, TakesNoValue) {
    const std::string name = GetParam();
    for (const std::string value : {"maybe", "3", "", "a\nb"}) {
        const CommandLine line = parse({name + "=" + value});
        EXPECT_EQ(line.action, CommandLine::Action::refuse);
        // The value with a newline must appear in its escaped form, or the message would run over
        // two lines.
        std::string shown = value == "a\nb" ? "a\\nb" : value;
        EXPECT_EQ(line.message, "linetrail: " + name + ": expected no value, got '" + shown + "'");
    }
}

INSTANTIATE_TEST_SUITE_P(Every, Flag, ::testing::ValuesIn(options_that(false)),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return test_name_of(info.param);
                         });

// What the completion offers is what the option takes.
class OptionChoice : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(OptionChoice, IsAccepted) {
    const auto& [name, choice] = GetParam();
    // Each choice is tried with no other option on the line. A choice offered for an option that
    // needs a second one, as --snapshot-scale needs --snapshot, would therefore be refused here.
    const CommandLine line = parse({name + "=" + choice});
    EXPECT_EQ(line.action, CommandLine::Action::run) << line.message;
}

std::vector<std::pair<std::string, std::string>> every_choice() {
    std::vector<std::pair<std::string, std::string>> all;
    for (const OptionDefinition& definition : option_definitions()) {
        // The choices are one string of words with blanks between them. An option whose string is
        // empty yields no words and so adds no case.
        std::istringstream words(definition.choices);
        for (std::string word; words >> word;) all.emplace_back(definition.long_name(), word);
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Every, OptionChoice, ::testing::ValuesIn(every_choice()), [](const auto& info) {
    // The choice goes into the test's name unchanged, giving names like display_none. A choice
    // with a dash or a dot in it would need converting first, because GoogleTest rejects such
    // names.
    return test_name_of(info.param.first) + "_" + info.param.second;
});

// A line left half-read (a refusal in the middle of "-hx") does not reach
// into the next one.
TEST(CommandLine, EachLineIsReadAfresh) {
    EXPECT_EQ(parse({"-hx", "--clock=1"}).action, CommandLine::Action::refuse);
    const CommandLine line = parse({"--display=none"});
    ASSERT_EQ(line.action, CommandLine::Action::run) << line.message;
    EXPECT_EQ(line.options.display, DisplayKind::none);
    // The line is refused at "x", after --stop-after and its 5 have been read. If that were
    // remembered, the next line would be refused for giving --stop-after more than once.
    EXPECT_EQ(parse({"--stop-after", "5", "x"}).action, CommandLine::Action::refuse);
    EXPECT_EQ(parse({"--stop-after", "5"}).options.stop_after, 5u);
}

// The message names the flag as typed, -h and not --help, unlike -root, which is reported as
// --root. The "=" is not counted as part of the value, so "-h=3" shows '3', and letters attached
// to the flag, as in "-hx", are treated as a value as well.
TEST(CommandLine, TheShortHelpFlagTakesNoValueEither) {
    EXPECT_EQ(parse({"-h=3"}).message, "linetrail: -h: expected no value, got '3'");
    EXPECT_EQ(parse({"-hx"}).message, "linetrail: -h: expected no value, got 'x'");
    EXPECT_EQ(parse({"-h"}).action, CommandLine::Action::show_help);
}

TEST(CommandLine, ValuesInMessagesAreEscapedOnOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Text from the command line reaches messages by several routes: as a value, as part of a
    // value, as an unknown option and as a stray argument. Each has a case with a control
    // character. For "--keys=1:a\nb" the key and the whole item are both quoted, so the escape has
    // to appear twice.
    const Case cases[] = {
        {{"--clock=1\n2\x1b[31m"}, "linetrail: --clock: expected HH:MM:SS[.CC], got '1\\n2\\e[31m'"},
        {{"--keys=1:a\nb"}, "linetrail: --keys: unknown key 'a\\nb' in '1:a\\nb'"},
        {{"--keys=\x1b:esc"}, "linetrail: --keys: step must be a whole number from 1, got '\\e:esc'"},
        {{"--bo\ngus"}, "linetrail: unknown option '--bo\\ngus' (see --help)"},
        {{"\x1b]0;title\x07"},
         "linetrail: unexpected argument '\\e]0;title\\x07' (linetrail takes options only)"},
        {{"--display", "\r"}, "linetrail: --display: expected auto, window, terminal or none, got '\\r'"},
    };
    for (const Case& c : cases) {
        // Traces by the expected message, which has escapes where the arguments have raw control
        // bytes.
        SCOPED_TRACE(c.message);
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.action, CommandLine::Action::refuse);
        EXPECT_EQ(line.message, c.message);
    }
}

TEST(CommandLine, HelpListsEveryDefinedOptionWithinEightyColumns) {
    const std::string help = help_text();
    for (const OptionDefinition& definition : option_definitions()) {
        // The blank in front makes the name match only where a word begins.
        const std::string listed = std::string(" ").append(definition.long_name());
        EXPECT_NE(help.find(listed), std::string::npos) << definition.long_name();
    }
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        // ASSERT is needed for the loop to end: with npos, end + 1 would wrap round to 0 and the
        // search would start again from the top.
        ASSERT_NE(end, std::string::npos) << "the help ends with a newline";
        // The newline is not counted in end - start, so a line may hold 79 characters and, with
        // its newline, fill 80 columns.
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
        start = end + 1;
    }
}

// Here 0 stands for no limit on the speed. The display decides only while no speed is given: 0
// without one, 300 with any of the three that show a picture. A given speed is returned as it is,
// so 50 holds even with no display.
TEST(CommandLine, SpeedDefaultsToMaxWithoutADisplayAndToTheWatchedPaceWithOne) {
    Options options;
    EXPECT_EQ(steps_per_second(options, DisplayKind::none), 0u);
    EXPECT_EQ(steps_per_second(options, DisplayKind::window), 300u);
    EXPECT_EQ(steps_per_second(options, DisplayKind::terminal), 300u);
    EXPECT_EQ(steps_per_second(options, DisplayKind::foreign_window), 300u);  // a screensaver is watched
    options.speed = 50;
    EXPECT_EQ(steps_per_second(options, DisplayKind::none), 50u);
    // A given 0, which is what --speed=max stores, must not be mistaken for an absent speed: the
    // window gets 0 here and not its default of 300.
    options.speed = 0;
    EXPECT_EQ(steps_per_second(options, DisplayKind::window), 0u);
}

}  // namespace
}  // namespace linetrail::host
