// The way out on a DOS machine: Esc ends the program, which hands the machine
// back as it found it and leaves with errorlevel 0. The checker program
// writes the state down from the same autoexec before and after the run.
//
// DOSBox has no Ctrl-Break of the kind a PC keyboard makes (the BIOS calling
// INT 1Bh from the keyboard interrupt), so the keyboard's break path is
// tested on the virtual PC; the held-run test raises INT 1Bh directly.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "dosbox_machine.h"
#include "wait_until.h"

namespace linetrail::dos_test {
namespace {

using test_support::wait_until;
using Record = std::map<std::string, std::string>;

// "name=value name=value ...\r\n" as the checker writes it.
Record parse_record(const std::string& line) {
    Record record;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) record[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return record;
}

// The 320x200 screen with lines in the colours of palette 0 (green, red,
// brown) on it; a text screen shows grey characters at most.
bool shows_the_animation(const std::optional<Picture>& picture) {
    if (!picture || picture->width != 320 || picture->height != 200) return false;
    int coloured = 0;
    for (const std::uint32_t p : picture->pixels) {
        coloured += (p == 0x00AA00 || p == 0xAA0000 || p == 0xAA5500) ? 1 : 0;
    }
    return coloured >= 50;
}

struct ExitCase {
    const char* name;
    // The checker's mode and display bits for the start; "" keeps DOSBox's own.
    const char* start;
    Record changes;  // how the state after the run differs from before
};

// What the machine is given back, by the mode the program started in: the
// usual 80-column colour text comes back as it was; 80-column text with the
// colour burst off stays as the shutdown left it, cursor on the second row;
// a 40-column mode is set again; a graphics mode comes back as the text
// mode of its width. An equipment word that named the 40-column colour
// display is put back as it was, although the program ran with the bits for
// 80 columns.
const ExitCase kCases[] = {
    {"dosbox_text_mode", "", {}},
    {"colour_40_columns", "1", {}},
    {"burst_off_80_columns", "2", {{"cursor", "0100"}}},
    {"graphics_320x200", "4", {{"mode", "00"}}},
    {"equipment_word_for_40_columns", "1 1", {}},
};

// Test names and failure messages show the case by its name.
void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class ExitPathInDosbox : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitPathInDosbox, EscapeLeavesTheMachineAsItWas) {
    const ExitCase& c = GetParam();
    DosboxMachine machine;
    machine.copy_to_drive(LINETRAIL_COM, "LINETRAI.COM");
    machine.copy_to_drive(LINETRAIL_STATE_CHECKER_COM, "CHECK.COM");
    std::string problem;
    ASSERT_TRUE(machine.boot({"cls", std::string("CHECK BEFORE.TXT ") + c.start, "LINETRAI",
                              "if errorlevel 1 echo nonzero>ERRLEVEL.TXT",
                              "if not errorlevel 1 echo zero>ERRLEVEL.TXT", "CHECK AFTER.TXT", "exit"},
                             problem))
        << problem;
    const std::optional<std::string> before = machine.wait_for_text("BEFORE.TXT", kRunTimeOut);
    ASSERT_TRUE(before) << machine.log_tail();

    // Running once the trail shows; then every key but Esc is ignored: the
    // animation goes on.
    std::optional<Picture> shown;
    wait_until([&] { return !machine.running() || shows_the_animation(shown = machine.screenshot()); },
               kRunTimeOut);
    ASSERT_TRUE(shows_the_animation(shown)) << machine.log_tail();
    for (const char* key : {"a", "F1", "Return", "ctrl+c", "Up"}) ASSERT_TRUE(machine.press(key));
    const std::optional<Picture> after_keys = machine.screenshot();
    ASSERT_TRUE(shows_the_animation(after_keys));
    ASSERT_TRUE(wait_until(
        [&] {
            const std::optional<Picture> later = machine.screenshot();
            return !machine.running() || (shows_the_animation(later) && *later != *after_keys);
        },
        kRunTimeOut));
    ASSERT_TRUE(machine.running()) << "the program ended on a key other than Esc";

    ASSERT_TRUE(machine.press("Escape"));
    const std::optional<std::string> after = machine.wait_for_text("AFTER.TXT", kRunTimeOut);
    ASSERT_TRUE(after) << "the program did not end on Esc\n" << machine.log_tail();
    const std::optional<std::string> errorlevel = machine.wait_for_text("ERRLEVEL.TXT", kRunTimeOut);
    ASSERT_TRUE(errorlevel);
    EXPECT_EQ(errorlevel->substr(0, errorlevel->find_first_of(" \r\n")), "zero");
    EXPECT_EQ(machine.wait_for_exit(kRunTimeOut), 0) << machine.log_tail();

    Record expected = parse_record(*before);
    ASSERT_EQ(expected.size(), 10u) << *before;
    for (const auto& [field, value] : c.changes) expected[field] = value;
    EXPECT_EQ(parse_record(*after), expected) << "before: " << *before << "after:  " << *after;
}

INSTANTIATE_TEST_SUITE_P(StartModes, ExitPathInDosbox, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linetrail::dos_test
