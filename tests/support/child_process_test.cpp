/*
 * Exercises the process helpers with real commands: small shell scripts make output, a status, a
 * signal or a background process, and the tests read the result back through captured text, files
 * or polling. Limits of 60 seconds bound the waits for things that must happen, while 50 or 100
 * milliseconds are used where the answer is expected to be negative. The tests need `sh`, `sleep`,
 * `cat` and `env` on the path.
 */
#include "child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

#include "file_contents.h"
#include "scratch_directory.h"
#include "wait_until.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

// Gone, or a zombie nobody has reaped yet: either way no longer running.
bool has_ended(pid_t pid) {
    // Signal 0 only checks for existence. An error other than ESRCH, such as EPERM, means that the
    // process is there.
    if (::kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    // The state is the third field; splitting at spaces works for a name without any, such as
    // "(sleep)".
    stat >> pid_field >> name >> state;
    return state == "Z" || state == "X";
}

TEST(RunToEnd, CapturesOutputAndErrorsApartAndTheExitStatus) {
    const RunResult run = run_to_end({"sh", "-c", "echo out; echo err >&2; echo more; exit 3"});
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.out, "out\nmore\n");
    EXPECT_EQ(run.err, "err\n");
}

TEST(RunToEnd, AProgramEndedByASignalHas128PlusTheSignal) {
    EXPECT_EQ(run_to_end({"sh", "-c", "kill -KILL $$"}).exit_status, 128 + SIGKILL);
}

TEST(RunToEnd, ReadsNothingFromOurStandardInput) {
    // `cat` meets the end of /dev/null at once; with a terminal as input it would wait until the
    // time-out.
    const RunResult run = run_to_end({"sh", "-c", "cat; echo end"});
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.out, "end\n");
}

TEST(RunToEnd, AProgramStillRunningAtTheTimeOutIsEnded) {
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = run_to_end({"sleep", "300"}, {}, 100ms);
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.exit_status, 128 + SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
}

TEST(RunToEnd, WritesBothStreamsToTheLogFileWhenGivenOne) {
    ScratchDirectory scratch;
    ProcessOptions options;
    options.log_file = scratch.file("log");
    // The temporary stream is closed at the end of the statement, so its line is in the file
    // before the child appends.
    std::ofstream(options.log_file) << "before\n";
    const RunResult run = run_to_end({"sh", "-c", "echo out; echo err >&2"}, options);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(read_file(options.log_file), "before\nout\nerr\n");
}

TEST(RunToEnd, GivesDescriptor3AsTheFileAsked) {
    ScratchDirectory scratch;
    ProcessOptions options;
    options.descriptor_3_file = scratch.file("three");
    EXPECT_EQ(run_to_end({"sh", "-c", "echo 42 >&3"}, options).exit_status, 0);
    EXPECT_EQ(read_file(options.descriptor_3_file), "42\n");
}

TEST(ChildEnvironment, IsOursWithVariablesAddedAndRemoved) {
    ::setenv("LINETRAIL_SUPPORT_TEST_KEPT", "kept", 1);
    ::setenv("LINETRAIL_SUPPORT_TEST_GONE", "gone", 1);
    ::setenv("LINETRAIL_SUPPORT_TEST_REPLACED", "old", 1);
    ProcessOptions options;
    options.added_environment = {{"LINETRAIL_SUPPORT_TEST_ADDED", "added"},
                                 {"LINETRAIL_SUPPORT_TEST_REPLACED", "new"}};
    options.removed_environment = {"LINETRAIL_SUPPORT_TEST_GONE"};
    // `${NAME-unset}` prints "unset" only if the variable is absent, which tells removal from an
    // empty value.
    const RunResult run =
        run_to_end({"sh", "-c",
                    "echo $LINETRAIL_SUPPORT_TEST_KEPT ${LINETRAIL_SUPPORT_TEST_GONE-unset} "
                    "$LINETRAIL_SUPPORT_TEST_ADDED $LINETRAIL_SUPPORT_TEST_REPLACED"},
                   options);
    ::unsetenv("LINETRAIL_SUPPORT_TEST_KEPT");
    ::unsetenv("LINETRAIL_SUPPORT_TEST_GONE");
    ::unsetenv("LINETRAIL_SUPPORT_TEST_REPLACED");
    EXPECT_EQ(run.out, "kept unset added new\n");
}

TEST(ChildEnvironment, IsOnlyTheAddedVariablesWhenOursIsNotInherited) {
    ProcessOptions options;
    options.added_environment = {{"PATH", "/usr/bin:/bin"}, {"ONLY", "this"}};
    options.inherit_environment = false;
    // The added variables come from a `std::map`, ordered by key, so ONLY precedes PATH.
    EXPECT_EQ(run_to_end({"env"}, options).out, "ONLY=this\nPATH=/usr/bin:/bin\n");
}

TEST(ChildProcess, CannotStartAProgramThatIsNotThere) {
    // The first name is searched for in PATH; the second has a slash and is checked as it stands.
    EXPECT_THROW(ChildProcess({"linetrail-no-such-program"}), std::runtime_error);
    EXPECT_THROW(ChildProcess({"/nonexistent/linetrail"}), std::runtime_error);
    EXPECT_FALSE(tool_exists("linetrail-no-such-program"));
    EXPECT_TRUE(tool_exists("sh"));
}

TEST(ChildProcess, TakesWhatItStartedWithItWhenItGoesAway) {
    ScratchDirectory scratch;
    const std::string pid_file = scratch.file("pid");
    pid_t grandchild = 0;
    {
        // A shell that starts a program of its own in the background and
        // ignores SIGTERM: the whole group must still end.
        ChildProcess shell({"sh", "-c", "trap '' TERM; sleep 300 & echo $! > " + pid_file + "; wait"});
        // The newline shows that the pid has been written in full.
        ASSERT_TRUE(wait_until([&] { return read_file(pid_file).find('\n') != std::string::npos; }, 60s));
        grandchild = std::stoi(read_file(pid_file));
        EXPECT_FALSE(has_ended(grandchild));
        EXPECT_FALSE(shell.poll());
    }
    // `sleep` inherits the ignored SIGTERM, so SIGKILL has to end it, after the grace period.
    // Whoever adopts it may not have reaped it yet, which `has_ended` allows for.
    EXPECT_TRUE(wait_until([&] { return has_ended(grandchild); }, 60s));
}

TEST(ChildProcess, WaitsUntilASignalIsCaughtThenDeliversIt) {
    ChildProcess child({"sh", "-c", "trap 'exit 7' USR1; while :; do sleep 0.01; done"});
    ASSERT_TRUE(child.wait_until_catching(SIGUSR1, 60s));
    EXPECT_FALSE(child.wait_until_catching(SIGUSR2, 50ms));
    child.send_signal(SIGUSR1);
    EXPECT_EQ(child.wait_for(60s), 7);
    EXPECT_EQ(child.poll(), 7);
    // The child has ended, so the answer is false although it once caught the signal.
    EXPECT_FALSE(child.wait_until_catching(SIGUSR1, 50ms));
}

}  // namespace
}  // namespace linetrail::test_support
