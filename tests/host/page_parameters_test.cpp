// The web page's address parameters: the command line's checks under the
// page's names, and the page's own refusals.
#include "host/config/page_parameters.h"

#include <gtest/gtest.h>

#include "host/config/option_values.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

struct RefusedCase {
    // Free text; test_name turns it into the test's name, so two cases must not share one.
    const char* what;
    // Name and value pairs, with repeats kept: the cases that give a name twice depend on that.
    PageParameters given;
    const char* message;
};

class RefusedParameters : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedParameters, GiveOneLineNamingTheParameter) {
    const auto read = read_page_parameters(GetParam().given);
    // The result holds either Options or a message. Stopping here on the wrong one keeps std::get
    // below from throwing.
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    // Compares the whole text, so a change of wording, or of the list of names in the "unknown
    // parameter" message, has to be made here too.
    EXPECT_EQ(std::get<std::string>(read), GetParam().message);
}

// Each list gives one message, even when good parameters come before the bad one. A repeat is
// refused although both values agree, and run with clock is refused in either order with the same
// words. The form of run counts as well as its value: "005" is refused though it would read as 5.
// Names are taken without dashes, so "--clock" is unknown.
INSTANTIATE_TEST_SUITE_P(
    Page, RefusedParameters,
    testing::Values(
        RefusedCase{"clock not a time", {{"clock", "noon"}}, "clock: expected HH:MM:SS[.CC], got 'noon'"},
        RefusedCase{
            "speed zero", {{"speed", "0"}}, "speed: expected steps per second from 1, or max, got '0'"},
        RefusedCase{"bad one after good ones",
                    {{"clock", "12:00:00"}, {"speed", "max"}, {"stop-after", "-1"}},
                    "stop-after: expected a number of steps from 1, got '-1'"},
        RefusedCase{"empty value", {{"keys", ""}}, "keys: expected STEP:KEY, got ''"},
        RefusedCase{"no such look", {{"look", "soft"}}, "look: expected sharp, whole or crt, got 'soft'"},
        RefusedCase{"repeated",
                    {{"speed", "300"}, {"clock", "01:02:03"}, {"speed", "300"}},
                    "speed given more than once"},
        RefusedCase{"command line only option",
                    {{"snapshot", "a.png"}},
                    "unknown parameter 'snapshot' (the page takes run, clock, keys, stop-after, speed, "
                    "start-mode, equipment "
                    "and look)"},
        RefusedCase{"unknown name",
                    {{"colour", "green"}},
                    "unknown parameter 'colour' (the page takes run, clock, keys, stop-after, speed, "
                    "start-mode, equipment "
                    "and look)"},
        // A name from the address is shown as a value is: on one line, its
        // control characters written out.
        RefusedCase{"unknown name with control characters",
                    {{"a\x1b[2J\nb", "1"}},
                    "unknown parameter 'a\\e[2J\\nb' (the page takes run, clock, keys, stop-after, speed, "
                    "start-mode, equipment "
                    "and look)"},
        RefusedCase{"repeated with another value",
                    {{"speed", "300"}, {"speed", "max"}},
                    "speed given more than once"},
        RefusedCase{"run past the minute", {{"run", "60"}}, "run: expected a run from 00 to 59, got '60'"},
        RefusedCase{"run of three digits", {{"run", "005"}}, "run: expected a run from 00 to 59, got '005'"},
        RefusedCase{"run not a number", {{"run", "five"}}, "run: expected a run from 00 to 59, got 'five'"},
        RefusedCase{"run negative", {{"run", "-1"}}, "run: expected a run from 00 to 59, got '-1'"},
        RefusedCase{"run empty", {{"run", ""}}, "run: expected a run from 00 to 59, got ''"},
        RefusedCase{
            "run with a line break", {{"run", "5\n"}}, "run: expected a run from 00 to 59, got '5\\n'"},
        RefusedCase{"run repeated", {{"run", "05"}, {"run", "06"}}, "run given more than once"},
        RefusedCase{"run after clock",
                    {{"clock", "12:00:00"}, {"speed", "max"}, {"run", "05"}},
                    "run and clock both pick the run: give one of them"},
        RefusedCase{"clock after run",
                    {{"run", "05"}, {"clock", "12:00:00"}},
                    "run and clock both pick the run: give one of them"},
        RefusedCase{"written as an option",
                    {{"--clock", "12:00:00"}},
                    "unknown parameter '--clock' (the page takes run, clock, keys, stop-after, speed, "
                    "start-mode, equipment "
                    "and look)"}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

// The command line's refusal of the same value, less its "linetrail: --".
TEST(PageParameters, RefuseValuesInTheCommandLinesOwnWords) {
    for (const auto& [name, value] : PageParameters{{"clock", "25:00:00"},
                                                    {"clock", "24:00:00"},
                                                    {"speed", "fast"},
                                                    {"start-mode", "8"},
                                                    {"equipment", "0x10000"},
                                                    {"keys", "5:nokey"},
                                                    {"keys", "1:a\nb"},
                                                    {"stop-after", "0"},
                                                    {"speed", "\x1b[2J"},
                                                    {"clock", ""}}) {
        SCOPED_TRACE(name + "=" + value);
        // Given alone, so the refusal can come from nothing but this value.
        const auto read = read_page_parameters({{name, value}});
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        // Kept in a named string because argv below points into it and it must live until the
        // command line is parsed.
        const std::string argument = "--" + name + "=" + value;
        const char* argv[] = {"linetrail", argument.c_str()};
        const CommandLine line = parse_command_line(2, argv);
        ASSERT_EQ(line.action, CommandLine::Action::refuse);
        // The page's message begins with the parameter's name, so the prefix completes the option:
        // "speed: ..." becomes "linetrail: --speed: ...". Comparing against the parser's real
        // output, not a written-out text, keeps the two from drifting apart.
        EXPECT_EQ("linetrail: --" + std::get<std::string>(read), line.message);
    }
}

// run=NN is the clock 00:00:NN: the seed is the clock's seconds.
struct RunCase {
    // Text, not a number, so that "05" and "5" are separate cases with the same result; it also
    // ends the test's name, as in run_05 and run_5.
    const char* given;
    std::uint8_t seconds;
};

class RunParameter : public testing::TestWithParam<RunCase> {};

TEST_P(RunParameter, IsTheClocksSeconds) {
    // The speed beside it shows that run can be combined with other parameters; clock is the one
    // it excludes.
    const auto read = read_page_parameters({{"run", GetParam().given}, {"speed", "max"}});
    ASSERT_TRUE(std::holds_alternative<Options>(read));
    // Hours, minutes and hundredths must all be zero: "37" gives 00:00:37.00.
    EXPECT_EQ(std::get<Options>(read).clock, (pc::TimeOfDay{0, 0, GetParam().seconds, 0}));
}

INSTANTIATE_TEST_SUITE_P(Page, RunParameter,
                         testing::Values(RunCase{"00", 0}, RunCase{"05", 5}, RunCase{"5", 5},
                                         RunCase{"37", 37}, RunCase{"59", 59}),
                         [](const auto& info) { return std::string("run_") + info.param.given; });

TEST(PageParameters, EachIsACommandLineOptionThatTakesAValue) {
    // A name added to the page's list without an option behind it, or with an option that takes no
    // value, fails here, and the streamed name tells which.
    for (const char* name : kPageParameterNames) {
        const OptionDefinition* option = find_option(std::string("--") + name);
        // Must stop the test, since the next line reads through the pointer.
        ASSERT_NE(option, nullptr) << name;
        EXPECT_EQ(option->kind, OptionDefinition::Kind::value) << name;
    }
}

TEST(PageParameters, NoneRunAtTheWatchedPaceOnTheHostsClock) {
    // An empty list is good input and gives Options, not a message.
    const auto read = read_page_parameters({});
    ASSERT_TRUE(std::holds_alternative<Options>(read));
    const Options& options = std::get<Options>(read);
    // No value here means that no time was chosen, which differs from a clock set to midnight.
    EXPECT_FALSE(options.clock.has_value());
    EXPECT_FALSE(options.stop_after.has_value());
    // 300 is the pace when no speed is given; speed=max gives 0 from the same function, as the
    // next test checks.
    EXPECT_EQ(steps_per_second(options, options.display), 300u);
}

TEST(PageParameters, EveryParameterSetsWhatItsOptionSets) {
    // All the parameters but run, which can't stand beside clock. None of the values is what an
    // empty list would give for clock, stop-after or speed, so a parameter read but not stored
    // would show.
    const auto read = read_page_parameters({{"clock", "23:59:59.99"},
                                            {"start-mode", "7"},
                                            {"equipment", "0x0030"},
                                            {"keys", "5:a,9:esc"},
                                            {"stop-after", "4000000000"},
                                            {"speed", "max"},
                                            {"look", "crt"}});
    ASSERT_TRUE(std::holds_alternative<Options>(read));
    const Options& options = std::get<Options>(read);
    EXPECT_EQ(options.front_end.look, Look::crt);
    // Reading an empty optional through * is undefined, so the test has to stop here if the clock
    // is missing.
    ASSERT_TRUE(options.clock.has_value());
    // The digits after the point are hundredths of a second: ".99" becomes 99 in the last field.
    EXPECT_EQ(*options.clock, (pc::TimeOfDay{23, 59, 59, 99}));
    EXPECT_EQ(options.start_mode, 7);
    // The value is read as hexadecimal, with its leading zeros allowed: 0x0030 is 48, not 30.
    EXPECT_EQ(options.equipment, std::optional<std::uint16_t>(0x30));
    ASSERT_EQ(options.keys.size(), 2u);
    // The list splits at the comma and each entry at its colon, so "5:a,9:esc" gives a key at step
    // 5 and then one at step 9, in the order written.
    EXPECT_EQ(options.keys[0], (ScriptedKey{5, HostKey{0x1E61, false}}));
    EXPECT_EQ(options.keys[1], (ScriptedKey{9, HostKey{0x011B, false}}));
    // 4000000000 is above 2147483647, the largest signed 32-bit number, but fits in an unsigned
    // one; a count read through a signed type would fail here.
    EXPECT_EQ(options.stop_after, std::optional<std::uint32_t>(4000000000u));
    EXPECT_EQ(steps_per_second(options, options.display), 0u);
}

}  // namespace
}  // namespace linetrail::host
