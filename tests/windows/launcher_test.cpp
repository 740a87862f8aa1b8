// linetrailw.exe, the windowed launcher the Start menu runs, started from a
// console or a script: it hands its standard handles to linetrail.exe, so
// what the program writes and the status it ends with reach the caller just
// as when linetrail.exe is run itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "scratch_directory.h"
#include "test_name.h"
#include "wine_run.h"

namespace linetrail::test_support {
namespace {

namespace fs = std::filesystem;

const std::string kLauncher = (fs::path(LINETRAIL_WINDOWS_BINARY).parent_path() / "linetrailw.exe").string();

struct Call {
    const char* what;
    std::vector<std::string> arguments;
    int status;
};

const Call kCalls[] = {
    {"the version", {"--version"}, 0},
    {"the help", {"--help"}, 0},
    {"an unknown option", {"--bogus"}, 2},
    {"a bad value", {"--speed=fast"}, 2},
    {"a headless run", {"--display=none", "--clock=12:00:00", "--stop-after=200"}, 0},
    // The message names the path, so it shows the spaces came through.
    {"a path with spaces", {"--display=none", "--stop-after=1", "--snapshot=Z:\\no such folder\\x y.png"}, 2},
    {"an empty argument", {""}, 2},
};

class Launcher : public testing::TestWithParam<Call> {};

TEST_P(Launcher, PassesOnWhatTheProgramWritesAndItsStatus) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    const RunResult expected = run_windows_linetrail(GetParam().arguments);
    ASSERT_TRUE(expected.finished);
    ASSERT_EQ(expected.exit_status, GetParam().status) << expected.err;

    std::vector<std::string> words{"wine", kLauncher};
    words.insert(words.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const RunResult launched = run_to_end(words, wine_options(), std::chrono::minutes(3));
    ASSERT_TRUE(launched.finished) << "still running at the time-out";
    EXPECT_EQ(launched.exit_status, expected.exit_status) << launched.err;
    EXPECT_EQ(launched.out, expected.out);
    EXPECT_EQ(launched.err, expected.err);
}

INSTANTIATE_TEST_SUITE_P(Windows, Launcher, testing::ValuesIn(kCalls),
                         [](const testing::TestParamInfo<Call>& info) { return test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::test_support
