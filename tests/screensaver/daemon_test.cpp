// The program under the real screensaver daemon, as a user sets it up: the
// daemon's settings list it with -root, as its own programs are listed;
// activating the daemon starts it in the daemon's window, deactivating ends
// it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "picture_checks.h"
#include "scratch_directory.h"
#include "unprivileged_user.h"
#include "wait_until.h"
#include "x_server.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

// The processes running `binary`, found by their executable.
std::vector<pid_t> processes_of(const std::string& binary) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code unreadable;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", unreadable);
        if (!unreadable && exe == binary) found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

// Whatever of ours is still running the copy when the test ends.
class CopyKiller {
  public:
    explicit CopyKiller(std::string binary) : binary_(std::move(binary)) {}
    CopyKiller(const CopyKiller&) = delete;
    CopyKiller& operator=(const CopyKiller&) = delete;
    ~CopyKiller() {
        for (const pid_t pid : processes_of(binary_)) ::kill(pid, SIGKILL);
    }

  private:
    std::string binary_;
};

bool set_owner(const std::string& path, const UnprivilegedUser& user) {
    return !user.switch_needed || ::chown(path.c_str(), user.uid, user.gid) == 0;
}

TEST(ScreensaverDaemon, RunsItInItsWindowWhenActivatedAndEndsItOnDeactivation) {
    for (const char* tool : {"Xvfb", "xwd", "xscreensaver", "xscreensaver-command"}) {
        if (!tool_exists(tool)) GTEST_SKIP() << "needs " << tool;
    }
    std::string problem;
    const auto user = unprivileged_user(problem);
    if (!user) GTEST_SKIP() << problem;
    XServer server;
    ASSERT_FALSE(server.name().empty()) << server.problem();

    // Everything the user needs: a home of its own with the daemon's
    // settings, and the program where it may run it.
    ScratchDirectory scratch;
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
    const std::string copy = scratch.file("linetrail");
    std::filesystem::copy_file(LINETRAIL_BINARY, copy);
    ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
    CopyKiller leftovers(copy);
    const std::string home = scratch.file("home");
    std::filesystem::create_directory(home);
    {
        std::ofstream settings(home + "/.xscreensaver");
        settings << "timeout: 0:30:00\nlock: False\nfade: False\nunfade: False\nsplash: False\n"
                    "mode: one\nselected: 0\nprograms: "
                 << copy << " -root \\n\n";
    }
    ASSERT_TRUE(set_owner(home, *user) && set_owner(home + "/.xscreensaver", *user));

    const Environment environment{{"HOME", home},
                                  {"DISPLAY", server.name()},
                                  {"PATH", "/usr/bin:/bin"},
                                  {"ASAN_OPTIONS", asan_options_without_leak_checks()}};
    const std::string log = scratch.file("daemon.log");
    UserCommand daemon_command = as_user(*user, environment, {"xscreensaver", "-no-splash", "-verbose"});
    daemon_command.options.log_file = log;
    ChildProcess daemon(daemon_command.arguments, daemon_command.options);
    const auto command = [&](const std::string& what) {
        const UserCommand asking = as_user(*user, environment, {"xscreensaver-command", what});
        const RunResult run = run_to_end(asking.arguments, asking.options);
        return run.finished && run.exit_status == 0;
    };
    ASSERT_TRUE(wait_until([&] { return command("-time"); }, 30s, 200ms)) << "the daemon did not come up:\n"
                                                                          << read_file(log);

    ASSERT_TRUE(command("-activate"));
    std::vector<pid_t> running;
    ASSERT_TRUE(wait_until([&] { return !(running = processes_of(copy)).empty(); }, 30s, 50ms))
        << "the daemon did not start the program:\n"
        << read_file(log);
    std::optional<XwdImage> shot;
    ASSERT_TRUE(wait_until(
        [&] { return (shot = screenshot(server.name(), "root")) && !lit_box(*shot).empty(); }, 30s, 100ms))
        << "no animation on the screen:\n"
        << read_file(log);
    EXPECT_EQ(shot->width, 1024);
    EXPECT_EQ(shot->height, 768);
    EXPECT_EQ(colour_outside_palette(*shot), "");

    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(command("-deactivate"));
    // The daemon signals it and it ends at its next frame, normally within a
    // moment; a machine busy with other tests can take seconds over it. The
    // time it took is kept as a property of the test, not judged here.
    EXPECT_TRUE(wait_until([&] { return processes_of(copy).empty(); }, 30s, 10ms))
        << "still running 30 seconds after -deactivate:\n"
        << read_file(log);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    RecordProperty("milliseconds_from_deactivate_to_end", static_cast<int>(took.count()));
}

}  // namespace
}  // namespace linetrail::test_support
