// The program under the real screensaver daemon, as a user sets it up: the
// daemon's settings list it with --root, activating the daemon starts it in
// the daemon's window, deactivating ends it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "picture_checks.h"
#include "unprivileged_user.h"
#include "x_server.h"

namespace linetrail::testing_support {
namespace {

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

TEST(ScreensaverDaemon, RunsItInItsWindowWhenActivatedAndEndsItWithinTwoSecondsOfDeactivation) {
    for (const char* tool : {"Xvfb", "xwd", "xscreensaver", "xscreensaver-command"}) {
        if (!tool_exists(tool)) GTEST_SKIP() << "needs " << tool;
    }
    std::string problem;
    const auto user = unprivileged_user(problem);
    if (!user) GTEST_SKIP() << problem;
    XServer server;
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";

    // Everything the user needs: a home of its own with the daemon's
    // settings, and the program where it may run it.
    TemporaryDirectory scratch;
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
    const std::string copy = scratch.path() + "/linetrail";
    std::filesystem::copy_file(LINETRAIL_BINARY, copy);
    ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
    CopyKiller leftovers(copy);
    const std::string home = scratch.path() + "/home";
    std::filesystem::create_directory(home);
    {
        std::ofstream settings(home + "/.xscreensaver");
        settings << "timeout: 0:30:00\nlock: False\nfade: False\nunfade: False\nsplash: False\n"
                    "mode: one\nselected: 0\nprograms: "
                 << copy << " --root \\n\n";
    }
    ASSERT_TRUE(set_owner(home, *user) && set_owner(home + "/.xscreensaver", *user));

    std::vector<std::string> environment{"HOME=" + home, "DISPLAY=" + server.name(), "PATH=/usr/bin:/bin"};
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
        environment.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
    } else {
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    }
    const std::string log = scratch.path() + "/daemon.log";
    std::vector<std::string> daemon_command{"sh", "-c", "exec \"$@\" >" + log + " 2>&1", "sh"};
    for (const std::string& part : as_user(*user, environment, {"xscreensaver", "-no-splash", "-verbose"}))
        daemon_command.push_back(part);
    ChildProcess daemon(daemon_command);
    ASSERT_TRUE(daemon.started());
    const auto command = [&](const std::string& what) {
        int status = -1;
        run_tool(as_user(*user, environment, {"xscreensaver-command", what}), &status);
        return status == 0;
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
    EXPECT_TRUE(wait_until([&] { return processes_of(copy).empty(); }, 2s, 10ms))
        << "still running 2 seconds after -deactivate:\n"
        << read_file(log);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    RecordProperty("milliseconds_from_deactivate_to_end", static_cast<int>(took.count()));
}

}  // namespace
}  // namespace linetrail::testing_support
