#include "host/terminal_io/terminal_device.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/signals/signal_death.h"

namespace linetrail::host {
namespace {

constexpr std::string_view kTakeScreen =
    "\x1b[?1049h"  // the alternate screen, so the shell's screen comes back untouched
    "\x1b[?25l"    // no cursor over the picture
    "\x1b[?7l";    // no line wrap, so the last column can be written
constexpr char kGiveBackScreen[] =
    "\x1b[?2026l"   // in case a frame was cut short
    "\x1b[0m"       // default colours
    "\x1b[?7h"      // line wrap on
    "\x1b[?25h"     // cursor visible
    "\x1b[?1049l";  // the main screen

// What a crash handler needs, kept where it can read it without locks.
struct SavedTerminal {
    int input = -1;
    int output = -1;
    termios settings{};
    char first[TerminalDevice::kMostGiveBackBytes] = {};
    volatile sig_atomic_t first_length = 0;
};
SavedTerminal g_saved;
volatile sig_atomic_t g_taken = 0;

void write_fully(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;  // the terminal has gone away; nothing more to do for it
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// How long a dying process waits for the terminal to take its last bytes.
constexpr int kDyingWriteMilliseconds = 3000;

std::int64_t milliseconds_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// write_fully on a descriptor that does not block, giving up after
// `milliseconds`. Async-signal-safe.
void write_within(int fd, const char* bytes, std::size_t length, int milliseconds) {
    const std::int64_t deadline = milliseconds_now() + milliseconds;
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written >= 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (errno == EINTR) continue;
        const std::int64_t left = deadline - milliseconds_now();
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || left <= 0) return;
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, static_cast<int>(left));
    }
}

}  // namespace

std::unique_ptr<TerminalDevice> TerminalDevice::open(std::string& error) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        error = "--display=terminal needs a terminal on standard input and output";
        return nullptr;
    }
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
        error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<TerminalDevice>(new TerminalDevice(STDIN_FILENO, STDOUT_FILENO, saved));
}

TerminalDevice::TerminalDevice(int input, int output, const termios& saved) : input_(input), output_(output) {
    g_saved.input = input;
    g_saved.output = output;
    g_saved.settings = saved;
}

TerminalDevice::~TerminalDevice() {
    give_back();
}

void TerminalDevice::take() {
    termios raw = g_saved.settings;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    g_taken = 1;
    set_give_back_before_death(&TerminalDevice::give_back_from_signal_handler);
    ::tcsetattr(input_, TCSANOW, &raw);
    write_all(kTakeScreen);
}

void TerminalDevice::give_back() {
    if (!g_taken) return;
    g_taken = 0;
    write_fully(g_saved.output, g_saved.first, static_cast<std::size_t>(g_saved.first_length));
    write_fully(g_saved.output, kGiveBackScreen, sizeof kGiveBackScreen - 1);
    ::tcsetattr(g_saved.input, TCSADRAIN, &g_saved.settings);
}

void TerminalDevice::set_give_back_first(std::string_view bytes) {
    // The handler sees either no bytes or all of them.
    g_saved.first_length = 0;
    const std::size_t length = std::min(bytes.size(), kMostGiveBackBytes);
    std::memcpy(g_saved.first, bytes.data(), length);
    g_saved.first_length = static_cast<sig_atomic_t>(length);
}

bool TerminalDevice::taken() const {
    return g_taken != 0;
}

void TerminalDevice::give_back_from_signal_handler() {
    if (!g_taken) return;
    g_taken = 0;
    // Dying, we must not wait for ever on a terminal that takes no output
    // (its emulator stopped): it gets a while to take the sequence, and the
    // settings come back without waiting for the output to drain.
    const int flags = ::fcntl(g_saved.output, F_GETFL);
    if (flags >= 0) ::fcntl(g_saved.output, F_SETFL, flags | O_NONBLOCK);
    write_within(g_saved.output, g_saved.first, static_cast<std::size_t>(g_saved.first_length),
                 kDyingWriteMilliseconds);
    write_within(g_saved.output, kGiveBackScreen, sizeof kGiveBackScreen - 1, kDyingWriteMilliseconds);
    if (flags >= 0) ::fcntl(g_saved.output, F_SETFL, flags);
    ::tcsetattr(g_saved.input, TCSANOW, &g_saved.settings);
}

void TerminalDevice::write_all(std::string_view bytes) {
    write_fully(output_, bytes.data(), bytes.size());
}

std::string_view TerminalDevice::read_available() {
    read_buffer_.resize(4096);
    ssize_t got;
    do {
        got = ::read(input_, read_buffer_.data(), read_buffer_.size());
    } while (got < 0 && errno == EINTR);
    read_buffer_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return read_buffer_;
}

bool TerminalDevice::wait_for_input(int milliseconds) const {
    pollfd ready{input_, POLLIN, 0};
    int result;
    do {
        result = ::poll(&ready, 1, milliseconds);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

TerminalSize TerminalDevice::size() const {
    winsize size{};
    if (::ioctl(output_, TIOCGWINSZ, &size) != 0) return {80, 24};
    return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

}  // namespace linetrail::host
