/*
 * Gives the host tests a scratch directory, readers for raw files and PNGs, and a way to run the
 * linetrail binary as a child process. A RunningLinetrail spawns its child in the constructor,
 * with both output streams on pipes. The caller may then wait until a signal is caught and send
 * it, and wait() collects the output and the exit status. The methods share pid_: while it is
 * positive there is a child to reap, and wait() or a failed start sets it to -1. A child nobody
 * waited for is killed and reaped by the destructor.
 */
#include "test_support.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace linetrail::host::testing_support {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "linetrail-host-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the path is known only
    // after the call.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename());
    // Directory iteration has no fixed order; sorting lets a test compare the names with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// The bytes are widened before the shift, since a byte from 80h up shifted by 24 would not fit a
// signed int. 00 00 01 40 gives 320. The caller makes sure that at + 3 is inside the vector.
std::uint32_t big_endian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

}  // namespace

// On failure problem says why and the picture has no pixels added. On success problem is left
// untouched, so pass in an empty string to tell the two apart.
PngPicture read_png(const std::string& path, std::string& problem) {
    PngPicture picture;
    // The header as the file format lays it out: 8 signature bytes, then the
    // IHDR chunk (length, type, width, height, bit depth, colour type, ...).
    const std::vector<std::uint8_t> file = read_bytes(path);
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, checksum
    // 4. The fixed offsets read below all lie within them.
    if (file.size() < 33 || !std::equal(kSignature.begin(), kSignature.end(), file.begin()) ||
        std::string(file.begin() + 12, file.begin() + 16) != "IHDR") {
        problem = "not a PNG file";
        return picture;
    }
    const int header_width = static_cast<int>(big_endian32(file, 16));
    const int header_height = static_cast<int>(big_endian32(file, 20));
    // Taken from the raw header because libpng converts the pixels to the format asked for below,
    // whatever the file stores.
    picture.bit_depth = file[24];
    picture.colour_type = file[25];

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        problem = image.message;
        return picture;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from it: three bytes a
    // pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        problem = image.message;
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    if (picture.width != header_width || picture.height != header_height) {
        problem = "header and picture disagree on the size";
        picture.width = 0;
        return picture;
    }
    // Packs each pixel as 0xRRGGBB, row by row from the top: bytes 12h, 34h, 56h become 0x123456.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        picture.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    return picture;
}

RunningLinetrail::RunningLinetrail(const std::vector<std::string>& arguments)
    : RunningLinetrail(
          [&arguments] {
              std::vector<std::string> words{LINETRAIL_BINARY};
              words.insert(words.end(), arguments.begin(), arguments.end());
              return words;
          }(),
          false) {}

// The script finds the binary in the variable LINETRAIL. The object is built directly in the
// caller's place, so the process and its pipes have a single owner.
RunningLinetrail RunningLinetrail::through_shell(const std::string& script) {
    return RunningLinetrail({"/bin/sh", "-c", script}, true);
}

RunningLinetrail::RunningLinetrail(std::vector<std::string> words, bool named_in_environment) {
    // These pointers, like those in the environment list, point into strings that must stay alive
    // and unchanged until posix_spawn has returned.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int out_pipe[2];
    int err_pipe[2];
    // Close-on-exec keeps spare pipe ends out of the child; the copies made on descriptors 1 and 2
    // do not carry the flag and stay open.
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    // No graphical display for the child: a run that needs one must say so.
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")) continue;
        environment.push_back(*variable);
    }
    std::string binary_variable = std::string("LINETRAIL=") + LINETRAIL_BINARY;
    if (named_in_environment) environment.push_back(binary_variable.data());
    environment.push_back(nullptr);
    // The write ends are closed here straight after the spawn: while this process held one, wait()
    // would never see the end of that stream.
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    out_ = out_pipe[0];
    err_ = err_pipe[0];
    if (spawned != 0) {
        pid_ = -1;
        start_error_ = "could not start " + words[0];
    }
}

RunningLinetrail::~RunningLinetrail() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        // Reaps the child so that no zombie stays behind; a wait interrupted by a signal is
        // started again.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

// Does nothing after wait() has reaped the child, when its process number may belong to another
// process.
void RunningLinetrail::signal(int signal_number) {
    if (pid_ > 0) ::kill(pid_, signal_number);
}

namespace {

// The signals a process catches, from the SigCgt line of /proc/PID/status.
std::uint64_t caught_signals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) return std::stoull(line.substr(7), nullptr, 16);
    }
    // A process that is gone, or a status without the line, counts as catching nothing.
    return 0;
}

}  // namespace

// A signal sent before the child has installed its handler would take the default action, so tests
// wait here first.
bool RunningLinetrail::wait_until_catching(int signal_number, std::chrono::seconds time_out) {
    // Signal n is bit n - 1 of the mask: SIGTERM, 15, is 4000h.
    const std::uint64_t bit = std::uint64_t{1} << (signal_number - 1);
    const auto deadline = std::chrono::steady_clock::now() + time_out;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pid_ <= 0) return false;
        if (caught_signals(pid_) & bit) return true;
        ::poll(nullptr, 0, 5);  // look again shortly; the deadline bounds the wait
    }
    return false;
}

ProcessResult RunningLinetrail::wait(std::chrono::seconds time_out) {
    ProcessResult result;
    if (pid_ <= 0) {
        result.err = start_error_;
        return result;
    }
    // Read both streams until the child closes them or the time is up.
    const auto deadline = std::chrono::steady_clock::now() + time_out;
    // Both streams are polled together; reading one to its end first could block forever on a
    // child that is stuck writing to the other, full pipe.
    std::array<pollfd, 2> fds{pollfd{out_, POLLIN, 0}, pollfd{err_, POLLIN, 0}};
    std::array<std::string*, 2> sinks{&result.out, &result.err};
    int open_streams = 2;
    bool timed_out = false;
    while (open_streams > 0) {
        // Worked out anew on each pass, so that steady output or an interrupted poll cannot
        // stretch the total beyond the time allowed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the finished stream drops out while the
                // other is still read.
                fds[i].fd = -1;
                --open_streams;
            }
        }
    }
    // After a time-out a stream may still be open; handing it back lets the destructor close it,
    // and -1 marks those already closed.
    out_ = fds[0].fd;
    err_ = fds[1].fd;
    // Without the kill, the waitpid below would wait for a child that has already overrun its
    // time.
    if (timed_out) ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    result.finished = !timed_out;
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

ProcessResult run_linetrail(const std::vector<std::string>& arguments, std::chrono::seconds time_out) {
    RunningLinetrail child(arguments);
    return child.wait(time_out);
}

ProcessResult run_shell_with_linetrail(const std::string& script, std::chrono::seconds time_out) {
    return RunningLinetrail::through_shell(script).wait(time_out);
}

}  // namespace linetrail::host::testing_support
