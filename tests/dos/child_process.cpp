/*
 * Runs a program as a child process in a process group of its own and reports how it ended. The
 * constructor forks and executes, poll() notices the exit and reaps the child, and wait_for()
 * repeats poll() until a time limit. The stored status doubles as the mark that the child is
 * reaped: once it is set, neither poll() nor terminate() signals that group again.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace linetrail::dos_test {
namespace {

constexpr auto kTerminateGrace = std::chrono::seconds(5);

// Looks in the PATH of the environment meant for the child, not the caller's own. A name
// containing a slash is returned unchecked.
std::string search_path(const std::string& name, const Environment& environment) {
    if (name.find('/') != std::string::npos) return name;
    const auto path = environment.find("PATH");
    const std::string directories = path == environment.end() ? "/usr/bin:/bin" : path->second;
    std::size_t start = 0;
    while (start <= directories.size()) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::string candidate = directories.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        // Steps past the colon. With "/usr/bin:/bin" (13 characters) start goes 0, 9, 14, and 14
        // ends the loop.
        start = end + 1;
    }
    throw std::runtime_error(name + " is not installed (not found in PATH)");
}

}  // namespace

// A program that isn't found throws before the fork, whereas a failed open or exec in the child
// shows up only as exit status 127.
ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Options& options) {
    const std::string program = search_path(arguments.at(0), options.environment);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    for (const auto& [name, value] : options.environment) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    // Pointers are taken only once entries is complete, because a growing vector would move its
    // strings.
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string log = options.log_file.empty() ? "/dev/null" : options.log_file;
    const std::string& descriptor_3 = options.descriptor_3_file;

    // Everything the child needs is prepared above: between fork and exec
    // only async-signal-safe calls are made.
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(errno));
    if (pid_ == 0) {
        // Killed with the test, however the test ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setpgid(0, 0);
        const int in = ::open("/dev/null", O_RDONLY);
        // Appending keeps what the log already holds; descriptor 3's file is emptied instead.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (in < 0 || out < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        if (!descriptor_3.empty()) {
            const int three = ::open(descriptor_3.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (three < 0) ::_exit(127);
            // If open() already returned 3, closing it here would lose the file.
            if (three != 3) {
                ::dup2(three, 3);
                ::close(three);
            }
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    // The group exists from the parent's side too before anyone signals it.
    ::setpgid(pid_, pid_);
}

ChildProcess::~ChildProcess() {
    terminate();
}

std::optional<int> ChildProcess::poll() {
    if (status_ || pid_ < 0) return status_;
    // Looked at without reaping: while the exited child is a zombie its
    // process group id cannot be given to anyone else, so whatever it left
    // behind in its group can still be killed safely.
    siginfo_t info{};
    // With WNOHANG a child still running also gives 0, but leaves si_pid at 0.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != pid_) {
        return status_;
    }
    ::kill(-pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    // An exit with code 3 gives 3; death by a signal gives -1.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
}

// Empty on a time-out, with the child left running.
std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds time_out) {
    wait_until([this] { return poll().has_value(); }, time_out);
    return status_;
}

void ChildProcess::terminate() {
    if (pid_ < 0 || status_) return;
    ::kill(-pid_, SIGTERM);
    if (!wait_for(std::chrono::duration_cast<std::chrono::milliseconds>(kTerminateGrace))) {
        ::kill(-pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        status_ = -1;
    }
}

std::optional<int> run_to_end(const std::vector<std::string>& arguments, const ChildProcess::Options& options,
                              std::chrono::milliseconds time_out) {
    ChildProcess child(arguments, options);
    // Copied before terminate(), so a time-out stays empty even though terminate() then stores a
    // status.
    const std::optional<int> status = child.wait_for(time_out);
    child.terminate();
    return status;
}

}  // namespace linetrail::dos_test
