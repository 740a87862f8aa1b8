/*
 * Starts programs with posix_spawnp in two ways: run_tool runs one to its end and returns what it
 * wrote, while ChildProcess leaves one running under an object that owns the pid. Both give the
 * child /dev/null as standard input and build argument arrays that point into local string copies.
 * wait_until is the polling loop beneath the timed wait for a child. Once status_ is set the child
 * has been reaped, and from then on the pid is neither waited for nor signalled.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace linetrail::testing_support {
namespace {

// Folds a wait status into one number as a shell does: exit code 3 gives 3, death by SIGKILL (9)
// gives 137, and anything else gives -1.
int status_of(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

// The environment of this process with `extra` added, replacing any variable
// of the same name.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // An entry without '=' makes find return npos, so the whole text counts as its name.
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        // With "TERM=xterm" in `extra`, an inherited "TERM=screen" is left out here and the new
        // value is appended after the loop.
        for (const std::string& e : extra) replaced = replaced || e.substr(0, e.find('=')) == name;
        if (!replaced) result.push_back(text);
    }
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

// The pointers refer to the strings' own buffers, so `strings` must stay alive and unchanged until
// the spawn call returns. The null at the end is how exec finds the end of the array.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

bool tool_exists(const std::string& tool) {
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to two standard directories; an empty one yields no directory at
    // all, so the answer is false.
    std::stringstream directories(path == nullptr ? "/usr/bin:/bin" : path);
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        if (::access((directory + "/" + tool).c_str(), X_OK) == 0) return true;
    }
    return false;
}

namespace {

std::string read_all(int fd) {
    std::string output;
    char buffer[65536];
    for (;;) {
        // A read may deliver less than was asked for, so the loop goes on until 0 (end of file). A
        // call interrupted by a signal is repeated; another error ends the loop with what has been
        // gathered.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    return output;
}

}  // namespace

std::optional<std::string> run_tool(const std::vector<std::string>& argv, int* exit_status,
                                    std::string* errors) {
    int pipe_fds[2];
    // Close-on-exec keeps both original pipe ends out of the child. The copy that dup2 makes on
    // standard output does not inherit the flag and survives.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
    // Standard error goes to a file: two pipes read one after the other
    // could fill up and stall the tool.
    FILE* error_file = errors != nullptr ? std::tmpfile() : nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    if (error_file != nullptr)
        posix_spawn_file_actions_adddup2(&actions, ::fileno(error_file), STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> args = argv;
    std::vector<char*> arg_pointers = pointers_to(args);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (spawned != 0) {
        ::close(pipe_fds[0]);
        if (error_file != nullptr) std::fclose(error_file);
        return std::nullopt;
    }
    // End of file arrives because our own write end is closed by now. Reading comes before
    // waitpid, since a tool with more output than the pipe holds would block and never exit.
    std::string output = read_all(pipe_fds[0]);
    ::close(pipe_fds[0]);
    int wait_status = 0;
    while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    if (exit_status != nullptr) *exit_status = status_of(wait_status);
    if (error_file != nullptr) {
        // The child wrote through the same open file, which left the shared offset at the end of
        // its text.
        std::rewind(error_file);
        *errors = read_all(::fileno(error_file));
        std::fclose(error_file);
    }
    return output;
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds poll) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the deadline, so the condition is tried at least once even with a zero
        // time-out, and once more after the last sleep.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll);
    }
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment_with(environment);
    std::vector<char*> arg_pointers = pointers_to(args);
    std::vector<char*> env_pointers = pointers_to(env);
    pid_t pid = -1;
    // On failure pid_ keeps its -1, the value that started() and the guards in the other methods
    // test.
    if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env_pointers.data()) ==
        0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    // The pid test matters: kill with -1 would signal every process we may signal.
    if (pid_ <= 0 || status_) return;
    ::kill(pid_, SIGTERM);
    if (!wait_for_exit(5s)) {
        ::kill(pid_, SIGKILL);
        wait_for_exit(60s);
    }
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    // A child can be reaped just once, so later calls return the stored status.
    if (status_ || pid_ <= 0) return status_;
    wait_until(
        [this] {
            int wait_status = 0;
            // WNOHANG returns 0 while the child runs, which hands control back to wait_until for
            // the next poll.
            const pid_t done = ::waitpid(pid_, &wait_status, WNOHANG);
            if (done == pid_) status_ = status_of(wait_status);
            return status_.has_value();
        },
        timeout, 10ms);
    return status_;
}

void ChildProcess::send_signal(int signal_number) {
    // After reaping, the system may give the same pid to an unrelated process.
    if (pid_ > 0 && !status_) ::kill(pid_, signal_number);
}

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "linetrail-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable buffer. On failure path_ stays empty
    // and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the test program.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace linetrail::testing_support
