// The DOS build against the virtual PC: the same run, held after the same
// step, must give the same screen in DOSBox as `linetrail --snapshot`, pixel
// for pixel. Each start of DOSBox runs one of the sixty runs (the held-run
// variant's fixed clock) and holds it after several steps in turn: a lone
// first line, the full trail of 150 lines just before the first erase, the
// first erase, and a screen three thousand steps on, across many phases and
// every colour.
//
// The random draw rounds a product to single precision; an x87 that kept
// the exact product in its wider registers would truncate a different
// number now and then. Among the sixty runs the first draw where that
// changes the result is the phase length drawn after step 104658 of the run
// seeded with 1, so that run is held at step 105000, when the two would
// show different screens.
//
// DOSBox's keyboard does not make a PC's Ctrl-Break, so at the hold after
// step 150 the held run raises INT 1Bh itself: the program's routine must
// note the break, and the screens after it must still match, since the
// program ignores breaks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "dosbox_machine.h"
#include "file_contents.h"

namespace linetrail::dos_test {
namespace {

using test_support::ProcessOptions;
using test_support::read_file;
using test_support::read_png;
using test_support::run_to_end;
using test_support::RunResult;

// The seconds-th run on the virtual PC, stopped after the key test of step
// `steps`: the picture `linetrail --display=none --snapshot` saves.
std::optional<Picture> virtual_pc_snapshot(int seconds, int steps, const std::filesystem::path& folder,
                                           std::string& problem) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "00:00:%02d", seconds);
    const std::filesystem::path png =
        folder / ("virtual_pc_" + std::to_string(seconds) + "_" + std::to_string(steps) + ".png");
    ProcessOptions options;
    options.added_environment = {{"PATH", "/usr/bin:/bin"}};
    options.inherit_environment = false;
    options.log_file = (folder / "linetrail.log").string();
    const RunResult run =
        run_to_end({LINETRAIL_HOST_BINARY, "--display=none", std::string("--clock=") + clock,
                    "--stop-after=" + std::to_string(steps), "--snapshot=" + png.string()},
                   options, kRunTimeOut);
    if (!run.finished || run.exit_status != 0) {
        problem = "linetrail failed: " + read_file(folder / "linetrail.log");
        return std::nullopt;
    }
    std::optional<Picture> picture = read_png(png.string());
    if (!picture) problem = "cannot read " + png.string();
    return picture;
}

struct HeldRun {
    int seconds;
    std::vector<int> steps;
};

const std::vector<int> kSteps = {1, 150, 151, 3000};
const HeldRun kRuns[] = {{0, kSteps}, {37, kSteps}, {59, kSteps}, {1, {105000}}};

void PrintTo(const HeldRun& run, std::ostream* out) {
    *out << "seconds " << run.seconds;
}

constexpr double kTimerTicksPerSecond = 1193182.0 / 65536.0;

class HeldRunInDosbox : public ::testing::TestWithParam<HeldRun> {};

TEST_P(HeldRunInDosbox, ShowsTheVirtualPcScreenAfterEachHeldStep) {
    const int seconds = GetParam().seconds;
    const std::vector<int>& held_steps = GetParam().steps;
    DosboxMachine machine;
    machine.copy_to_drive(LINETRAIL_HELD_RUN_COM, "HELDRUN.COM");
    std::string command = "HELDRUN ";
    command += std::to_string(seconds);
    for (const int step : held_steps) command.append(" ").append(std::to_string(step));
    std::string problem;
    ASSERT_TRUE(machine.boot({command, "exit"}, problem)) << problem;

    for (std::size_t i = 0; i < held_steps.size(); ++i) {
        const int step = held_steps[i];
        SCOPED_TRACE(::testing::Message() << "seconds " << seconds << ", step " << step);
        const std::string hold_file = std::string("H").append(std::to_string(step)).append(".TXT");
        const std::optional<std::string> ticks = machine.wait_for_text(hold_file, kRunTimeOut);
        ASSERT_TRUE(ticks) << "the run never reached the hold\n" << machine.log_tail();

        const std::optional<Picture> shown = machine.screenshot();
        ASSERT_TRUE(shown) << "DOSBox wrote no screenshot\n" << machine.log_tail();
        if (std::filesystem::exists(machine.drive_file("IGNORED.TXT"))) {
            std::printf("The held run was given key word %s while held\n",
                        test_support::read_file(machine.drive_file("IGNORED.TXT")).c_str());
            std::filesystem::remove(machine.drive_file("IGNORED.TXT"));
        }
        const std::optional<Picture> expected =
            virtual_pc_snapshot(seconds, step, machine.scratch_folder(), problem);
        ASSERT_TRUE(expected) << problem;
        // A blank screen on both sides would prove nothing: from step 1 on
        // the trail is there in colour.
        ASSERT_GE(colours_of(*expected).size(), 2u);
        EXPECT_EQ(describe_difference(*shown, *expected), "");

        if (step == held_steps.back()) {
            const double steps_per_second = step / (std::stod(*ticks) / kTimerTicksPerSecond);
            char figure[160];
            std::snprintf(figure, sizeof figure,
                          "%d steps in %s BIOS timer ticks: %.0f steps per second at %d cycles", step,
                          ticks->substr(0, ticks->find('\r')).c_str(), steps_per_second, kDosboxCycles);
            RecordProperty("dosbox_speed", figure);
            std::printf("DOSBox: %s\n", figure);
        }
        if (step == 150) {
            ASSERT_TRUE(machine.press("b"));
            const std::optional<std::string> noted = machine.wait_for_text("BREAK.TXT", kRunTimeOut);
            ASSERT_TRUE(noted) << machine.log_tail();
            EXPECT_EQ(noted->substr(0, noted->find('\r')), "1") << "break_pending after INT 1Bh";
        }
        // Space goes on to the next hold; Esc, after the last, is the
        // program's own way out.
        ASSERT_TRUE(machine.press(i + 1 < held_steps.size() ? "space" : "Escape"));
    }
    EXPECT_EQ(machine.wait_for_exit(kRunTimeOut), 0) << machine.log_tail();
}

INSTANTIATE_TEST_SUITE_P(Seconds, HeldRunInDosbox, ::testing::ValuesIn(kRuns), [](const auto& info) {
    return "second_" + std::to_string(info.param.seconds) + "_steps_to_" +
           std::to_string(info.param.steps.back());
});

}  // namespace
}  // namespace linetrail::dos_test
