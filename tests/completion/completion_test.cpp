// Tab in a real bash, with bash-completion loaded as a user's shell loads it
// and linetrail's completion found where it is installed: what the line
// then says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "scratch_directory.h"
#include "test_name.h"
#include "tmux_pane.h"
#include "wait_until.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBashCompletion = "/usr/share/bash-completion/bash_completion";
// Typed after Tab: what the line shows then is what Tab did, the space it
// adds after a finished word included, and the wait is for it to show.
constexpr const char* kMark = "#";

struct Case {
    const char* name;
    const char* typed;
    const char* completed;  // the line after Tab
};

// The folder the shell is in holds shot.png, run.gif and notes.txt.
const Case kCases[] = {
    {"AnOptionNameEndsInItsEqualsSign", "linetrail --disp", "linetrail --display="},
    {"AScreensaverOption", "linetrail --wind", "linetrail --window-id="},
    {"AnOptionAfterAnother", "linetrail --display=none --stop", "linetrail --display=none --stop-after="},
    {"AFlagEndsInASpace", "linetrail --fulls", "linetrail --fullscreen "},
    {"ADisplayChoiceAfterTheEqualsSign", "linetrail --display=te", "linetrail --display=terminal "},
    {"ADisplayChoiceAsTheNextWord", "linetrail --display w", "linetrail --display window "},
    {"ASnapshotIsAPngFile", "linetrail --snapshot=", "linetrail --snapshot=shot.png "},
    {"ARecordingIsAGifFile", "linetrail --record ", "linetrail --record run.gif "},
    {"ARecordingFormatChoice", "linetrail --record-format=w", "linetrail --record-format=webp "},
    {"VideoMemoryGoesToAnyFile", "linetrail --vram=no", "linetrail --vram=notes.txt "},
    // Where a file name would complete, a value that is none stays as typed.
    {"AClockIsNoFileName", "linetrail --clock=no", "linetrail --clock=no"},
    {"AStepCountIsNoFileName", "linetrail --stop-after no", "linetrail --stop-after no"},
    {"AFlagTakesNoFileAfterIt", "linetrail --fullscreen=no", "linetrail --fullscreen=no"},
};

class BashCompletion : public ::testing::TestWithParam<Case> {};

TEST_P(BashCompletion, CompletesTheLine) {
    for (const char* tool : {"tmux", "bash"}) {
        if (!tool_exists(tool)) GTEST_SKIP() << "needs " << tool;
    }
    if (!std::filesystem::exists(kBashCompletion)) GTEST_SKIP() << "needs bash-completion";
    const Case& c = GetParam();

    // The script where bash-completion looks for a command's completion,
    // under a data folder of the test's own; no start-up files of the user's.
    ScratchDirectory scratch;
    const std::string completions = scratch.file("share/bash-completion/completions");
    std::filesystem::create_directories(completions);
    std::filesystem::create_symlink(LINETRAIL_COMPLETION, completions + "/linetrail");
    const std::string folder = scratch.file("work");
    std::filesystem::create_directory(folder);
    for (const char* name : {"shot.png", "run.gif", "notes.txt"}) std::ofstream(folder + "/" + name) << "x";
    const std::string start_up = scratch.file("bashrc");
    std::ofstream(start_up) << "export HOME='" << scratch.file("") << "' XDG_DATA_DIRS='"
                            << scratch.file("share") << "' BASH_COMPLETION_USER_DIR='" << scratch.file("none")
                            << "'\n"
                            << "source " << kBashCompletion << "\n"
                            << "cd '" << folder << "'\n"
                            << "PS1='" << kPrompt << " '\n";

    TmuxPane pane(200, 20, "bash --noprofile --rcfile '" + start_up + "' -i");
    ASSERT_TRUE(pane.started()) << "tmux did not start";
    ASSERT_TRUE(wait_until([&] { return last_line(pane.screen()) == kPrompt; }, 30s)) << pane.screen();
    pane.type(c.typed);
    pane.keys({"Tab"});
    pane.type(kMark);
    const std::string expected = std::string(kPrompt) + " " + c.completed + kMark;
    EXPECT_TRUE(wait_until([&] { return last_line(pane.screen()) == expected; }, 30s))
        << "expected " << expected << ", the pane shows:\n"
        << pane.screen();
}

INSTANTIATE_TEST_SUITE_P(Tab, BashCompletion, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace linetrail::test_support
