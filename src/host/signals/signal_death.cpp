#include "host/signals/signal_death.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace linetrail::host {
namespace {

// Read from signal handlers: a lock-free atomic is safe there.
std::atomic<GiveBack> g_give_back{nullptr};
static_assert(std::atomic<GiveBack>::is_always_lock_free);
std::atomic<const char*> g_words{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

// How long the words wait for standard error to take them: a terminal that
// stopped reading must not keep a dying process alive.
constexpr int kWordsMilliseconds = 1000;

std::int64_t milliseconds_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void say(const char* line) {
    std::size_t length = 0;
    while (line[length] != 0) ++length;
    const int flags = ::fcntl(STDERR_FILENO, F_GETFL);
    if (flags >= 0) ::fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
    const std::int64_t deadline = milliseconds_now() + kWordsMilliseconds;
    while (length > 0) {
        const ssize_t written = ::write(STDERR_FILENO, line, length);
        if (written > 0) {
            line += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        const std::int64_t left = deadline - milliseconds_now();
        if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left <= 0) break;
        pollfd ready{STDERR_FILENO, POLLOUT, 0};
        ::poll(&ready, 1, static_cast<int>(left));
    }
    if (flags >= 0) ::fcntl(STDERR_FILENO, F_SETFL, flags);
}

// One per output a run can have at once, and room to spare.
constexpr int kTemporarySlots = 8;
struct TemporarySlot {
    std::atomic<bool> taken{false};
    std::atomic<bool> named{false};  // `name` is whole and may be removed
    char name[PATH_MAX] = {};
};
TemporarySlot g_temporaries[kTemporarySlots];
static_assert(std::atomic<bool>::is_always_lock_free);

void remove_noted_temporaries() {
    for (TemporarySlot& slot : g_temporaries) {
        if (slot.named.exchange(false)) ::unlink(slot.name);
    }
}

// Every signal whose default action ends the process.
constexpr int kEndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,
                                  SIGVTALRM, SIGPROF, SIGSYS,  SIGSTKFLT, SIGIO,   SIGPWR};

bool is_fault(int signal_number) {
    return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
           signal_number == SIGILL;
}

void die_removing_temporaries(int signal_number, siginfo_t* info, void*) {
    if (is_fault(signal_number) && info != nullptr && info->si_code > 0) {
        // A fault raised by the processor comes again when the instruction
        // is retried, and then ends the process with its core dump, taken
        // where it happened. The terminal and the words come first all the
        // same: a crash should not leave the user's terminal broken either.
        give_back_before_death();
        remove_noted_temporaries();
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        sigemptyset(&default_action.sa_mask);
        sigaction(signal_number, &default_action, nullptr);
        return;
    }
    die_of_signal(signal_number);
}

bool has_default_action(int signal_number) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) return false;
    return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
}

}  // namespace

int note_temporary(const char* name) {
    if (std::strlen(name) >= PATH_MAX) return -1;
    for (int i = 0; i < kTemporarySlots; ++i) {
        TemporarySlot& slot = g_temporaries[i];
        if (slot.taken.exchange(true)) continue;
        std::strcpy(slot.name, name);
        slot.named.store(true);
        return i;
    }
    return -1;
}

void forget_temporary(int slot) {
    if (slot < 0 || slot >= kTemporarySlots) return;
    g_temporaries[slot].named.store(false);
    g_temporaries[slot].taken.store(false);
}

void remove_temporaries_on_fatal_signals() {
    struct sigaction action {};
    action.sa_sigaction = die_removing_temporaries;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    for (const int signal_number : kEndingSignals) {
        if (has_default_action(signal_number)) sigaction(signal_number, &action, nullptr);
    }
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
        if (has_default_action(signal_number)) sigaction(signal_number, &action, nullptr);
    }
}

void set_give_back_before_death(GiveBack give_back) {
    g_give_back.store(give_back);
}

void set_words_before_death(const char* line) {
    g_words.store(line);
}

void give_back_before_death() {
    if (const GiveBack give_back = g_give_back.exchange(nullptr)) give_back();
    // After the terminal is back, so the line is seen.
    if (const char* const words = g_words.exchange(nullptr)) say(words);
}

void die_of_signal(int signal_number) {
    give_back_before_death();
    remove_noted_temporaries();
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    // Unblocked in this thread (a handler runs with its signal blocked), the
    // signal raised here is delivered before raise() returns.
    pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);  // a signal whose default action does not end the process
}

bool signal_is_ignored(int signal_number) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) return false;
    return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace linetrail::host
