/*
 * Starts programs by fork and exec in a process group of their own, and collects their status and
 * output. The constructor builds the environment, path and pointer arrays first, then forks.
 * Afterwards `poll` is the centre: waiting, signalling and terminating go through it, and it
 * stores the status once the child is reaped. A set `status_` thus means that the pid may belong
 * to someone else and must not be signalled any more. Captured output lives in memory files that
 * stay readable after the child has ended.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "wait_until.h"

extern char** environ;

namespace linetrail::test_support {
namespace {

// A child that ignores SIGTERM holds up `terminate`, and so the destructor, this long.
constexpr auto kTerminateGrace = std::chrono::seconds(5);

std::string name_of(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> child_environment(const ProcessOptions& options) {
    std::vector<std::string> entries;
    if (options.inherit_environment) {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string name = name_of(*entry);
            // Names being added are dropped here, so that the child sees one entry for them.
            // Removal touches inherited entries only: a name both added and removed ends up set.
            bool dropped = options.added_environment.count(name) != 0;
            for (const std::string& removed : options.removed_environment)
                dropped = dropped || removed == name;
            if (!dropped) entries.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : options.added_environment) entries.push_back(name + "=" + value);
    return entries;
}

std::optional<std::string> path_in(const std::vector<std::string>& environment) {
    for (const std::string& entry : environment) {
        if (name_of(entry) == "PATH") return entry.substr(5);
    }
    return std::nullopt;
}

std::optional<std::string> search_path(const std::string& name, const std::string& directories) {
    // A name with a slash is taken as a path and not searched for.
    if (name.find('/') != std::string::npos) {
        if (::access(name.c_str(), X_OK) == 0) return name;
        return std::nullopt;
    }
    // For "/usr/bin:/bin" and "sh" this tries "/usr/bin/sh", moves `start` to 9, tries "/bin/sh",
    // then stops because `start` is 14, past the size of 13.
    std::size_t start = 0;
    while (start <= directories.size()) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::string candidate = directories.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    // The pointers lead into `strings`, which must outlive them and stay unchanged. The null at
    // the end is where execve stops.
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

int status_of(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

// An unnamed file in memory, closed in any child but the one it is given to.
int capture_file(const char* name) {
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("cannot capture output: ") + std::strerror(errno));
    return fd;
}

std::string contents_of(int fd) {
    std::string text;
    if (fd < 0) return text;
    char buffer[65536];
    for (off_t at = 0;;) {
        // `pread` leaves the file offset alone. The child shares that offset for its writes, so
        // seeking and reading here would move the place it writes to next.
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return text;
}

// The signals a process catches, from the SigCgt line of /proc/PID/status.
std::uint64_t caught_signals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) return std::stoull(line.substr(7), nullptr, 16);
    }
    return 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ProcessOptions& options) {
    std::vector<std::string> environment = child_environment(options);
    const std::optional<std::string> program =
        search_path(arguments.at(0), path_in(environment).value_or("/usr/bin:/bin"));
    if (!program) throw std::runtime_error(arguments[0] + " is not installed (not found in PATH)");
    std::vector<std::string> words = arguments;
    std::vector<char*> argv = pointers_to(words);
    std::vector<char*> envp = pointers_to(environment);
    if (options.log_file.empty()) {
        output_ = capture_file("stdout");
        errors_ = capture_file("stderr");
    }
    const std::string& log = options.log_file;
    const std::string& descriptor_3 = options.descriptor_3_file;

    // Everything the child needs is prepared above: between fork and exec
    // only async-signal-safe calls are made.
    pid_ = ::fork();
    if (pid_ < 0) {
        // Saved before `close` can overwrite it. The destructor does not run for a constructor
        // that throws, so the descriptors are closed here.
        const int error = errno;
        if (output_ >= 0) ::close(output_);
        if (errors_ >= 0) ::close(errors_);
        throw std::runtime_error("cannot start " + *program + ": " + std::strerror(error));
    }
    if (pid_ == 0) {
        // Killed with the test, however the test ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setpgid(0, 0);
        const int in = ::open("/dev/null", O_RDONLY);
        // One open file serves both streams of a log, and O_APPEND keeps earlier content. The
        // capture descriptors close on exec, but the copies made by dup2 stay open.
        const int out = log.empty() ? output_ : ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int err = log.empty() ? errors_ : out;
        // `_exit` skips the exit handlers and stdio buffers copied from the parent. A file that
        // cannot be opened shows as status 127, not as an exception.
        if (in < 0 || out < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (!descriptor_3.empty()) {
            const int three = ::open(descriptor_3.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (three < 0) ::_exit(127);
            // If the file already landed on 3, closing it would take it away from the child.
            if (three != 3) {
                ::dup2(three, 3);
                ::close(three);
            }
        }
        ::execve(program->c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    // The group exists from the parent's side too before anyone signals it.
    ::setpgid(pid_, pid_);
}

ChildProcess::~ChildProcess() {
    terminate();
    if (output_ >= 0) ::close(output_);
    if (errors_ >= 0) ::close(errors_);
}

std::optional<int> ChildProcess::poll() {
    if (status_ || pid_ < 0) return status_;
    // Looked at without reaping: while the exited child is a zombie its
    // process group id cannot be given to anyone else, so whatever it left
    // behind in its group can still be killed safely.
    siginfo_t info{};
    // With WNOHANG a running child gives success and leaves `si_pid` at zero, hence the second
    // test.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != pid_) {
        return status_;
    }
    ::kill(-pid_, SIGKILL);
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    status_ = status_of(raw);
    return status_;
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds time_out) {
    wait_until([this] { return poll().has_value(); }, time_out, std::chrono::milliseconds(5));
    return status_;
}

void ChildProcess::send_signal(int signal_number) {
    // Until `poll` reaps the child its pid cannot be reused, so the signal cannot hit a stranger.
    if (pid_ > 0 && !poll()) ::kill(pid_, signal_number);
}

bool ChildProcess::wait_until_catching(int signal_number, std::chrono::milliseconds time_out) {
    // Signal n is bit n - 1 of the mask: SIGUSR1, 10 on x86 Linux, is 0x200.
    const std::uint64_t bit = std::uint64_t{1} << (signal_number - 1);
    bool caught = false;
    wait_until(
        [&] {
            if (poll()) return true;
            caught = (caught_signals(pid_) & bit) != 0;
            return caught;
        },
        time_out, std::chrono::milliseconds(5));
    return caught && !status_;
}

void ChildProcess::terminate() {
    if (pid_ < 0 || poll()) return;
    ::kill(-pid_, SIGTERM);
    // Once the leader ends, `poll` kills the rest of the group, so only a leader that outlasts the
    // grace needs the SIGKILL below.
    if (!wait_for(std::chrono::duration_cast<std::chrono::milliseconds>(kTerminateGrace))) {
        ::kill(-pid_, SIGKILL);
        int raw = 0;
        while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
        }
        status_ = status_of(raw);
    }
}

std::string ChildProcess::output() const {
    return contents_of(output_);
}

std::string ChildProcess::errors() const {
    return contents_of(errors_);
}

RunResult run_to_end(const std::vector<std::string>& arguments, const ProcessOptions& options,
                     std::chrono::milliseconds time_out) {
    ChildProcess child(arguments, options);
    RunResult result;
    const std::optional<int> status = child.wait_for(time_out);
    child.terminate();
    // `finished` comes from the wait before `terminate`: a timed-out `sleep` that dies of SIGTERM
    // has `finished` false and status 128 + 15 = 143.
    result.finished = status.has_value();
    result.exit_status = child.poll().value_or(-1);
    result.out = child.output();
    result.err = child.errors();
    return result;
}

bool tool_exists(const std::string& tool) {
    const char* path = std::getenv("PATH");
    return search_path(tool, path == nullptr ? "/usr/bin:/bin" : path).has_value();
}

}  // namespace linetrail::test_support
