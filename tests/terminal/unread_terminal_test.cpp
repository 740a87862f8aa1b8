// A terminal that has stopped reading (its emulator hung, a pane paused):
// the run blocks drawing on it, and a stop signal must still end it a moment
// later, the terminal's settings given back, though giving back the screen
// is itself a write the terminal will not take. The terminal is a
// pseudo-terminal of the test's own whose other end is never read.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "linetrail_binary.h"
#include "scratch_directory.h"
#include "test_name.h"
#include "wait_until.h"

namespace linetrail::host {
namespace {

using test_support::wait_until;

// The system call process `pid` is in, by number; -1 when it runs.
long system_call_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    in >> first;
    if (first.empty() || first == "running") return -1;
    try {
        return std::stol(first);
    } catch (...) {
        return -1;
    }
}

// The program on the pseudo-terminal's far end, ended by its id whatever happens.
class UnreadTerminalRun {
  public:
    // `vram`: a file to write, so a death has words to say on the terminal too.
    explicit UnreadTerminalRun(const std::string& vram) {
        winsize size{};
        size.ws_col = 160;
        size.ws_row = 50;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            ::ioctl(slave_, TIOCSCTTY, 0);
            ::dup2(slave_, 0);
            ::dup2(slave_, 1);
            ::dup2(slave_, 2);
            if (slave_ > 2) ::close(slave_);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::setenv("TERM", "xterm-256color", 1);
            const std::string vram_option = "--vram=" + vram;
            ::execl(LINETRAIL_BINARY, LINETRAIL_BINARY, "--display=terminal", "--clock=12:00:37",
                    vram_option.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(slave_);
        slave_ = -1;
    }
    UnreadTerminalRun(const UnreadTerminalRun&) = delete;
    UnreadTerminalRun& operator=(const UnreadTerminalRun&) = delete;
    ~UnreadTerminalRun() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    int master() const { return master_; }

    // Reads what it wrote until `text` came; false after `time_out`.
    bool read_until(const std::string& text, std::chrono::milliseconds time_out) {
        std::string seen;
        return wait_until(
            [&] {
                char buffer[4096];
                const int flags = ::fcntl(master_, F_GETFL);
                ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
                const ssize_t got = ::read(master_, buffer, sizeof buffer);
                ::fcntl(master_, F_SETFL, flags);
                if (got > 0) seen.append(buffer, static_cast<std::size_t>(got));
                return seen.find(text) != std::string::npos;
            },
            time_out);
    }

    std::optional<int> wait_for(std::chrono::milliseconds time_out) {
        wait_until(
            [&] {
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
                status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
                return true;
            },
            time_out);
        return status_;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

class UnreadTerminal : public testing::TestWithParam<int> {};

TEST_P(UnreadTerminal, AStopSignalStillEndsTheRunAndGivesTheSettingsBack) {
    const int signal_number = GetParam();
    test_support::ScratchDirectory scratch;
    UnreadTerminalRun run(scratch.file("v.bin"));
    ASSERT_TRUE(run.started());
    // The picture has begun: the terminal is taken.
    ASSERT_TRUE(run.read_until("\x1b[?1049h", std::chrono::seconds(60)));
    // Read no more: once the terminal's buffer is full the run waits in a write.
    constexpr long kWrite = 1;
    ASSERT_TRUE(wait_until([&] { return system_call_of(run.pid()) == kWrite; }, std::chrono::seconds(120)));
    ::kill(run.pid(), signal_number);
    // A second after the signal, and a while for the terminal to take the
    // last bytes; far less than this.
    const std::optional<int> status = run.wait_for(std::chrono::seconds(20));
    ASSERT_TRUE(status) << "still running 20 s after one signal";
    EXPECT_EQ(*status, 128 + signal_number);
    termios settings{};
    ASSERT_EQ(::tcgetattr(run.master(), &settings), 0);
    EXPECT_NE(settings.c_lflag & ICANON, 0u);
    EXPECT_NE(settings.c_lflag & ECHO, 0u);
}

INSTANTIATE_TEST_SUITE_P(Terminal, UnreadTerminal, testing::Values(SIGTERM, SIGHUP, SIGQUIT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace linetrail::host
