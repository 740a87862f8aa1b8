#include "host/signals/terminal_signals.h"

#include <pthread.h>
#include <signal.h>

#include <array>

#include "host/signals/signal_death.h"

namespace linetrail::host {
namespace {

volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_resized = 0;

// SIGTSTP, and the stops a terminal sends a background process that reads
// or writes it (or someone sends with kill): each gives the terminal back
// before the process stops.
constexpr std::array kSuspendSignals{SIGTSTP, SIGTTIN, SIGTTOU};
std::array<struct sigaction, kSuspendSignals.size()> g_previous_suspend{};
struct sigaction g_previous_continue {};
struct sigaction g_previous_resize {};

// Every signal whose default action ends the process, but for the stop
// signals, which power the machine off instead (StopSignals). The real-time
// signals, whose numbers are only known at run time, come after these.
constexpr std::array kFatalSignals{SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,  SIGSEGV,
                                   SIGUSR1, SIGUSR2, SIGPIPE,   SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                   SIGPROF, SIGSYS,  SIGSTKFLT, SIGIO,   SIGPWR};
constexpr int kSignalSlots = 65;  // signal numbers 1..64
std::array<struct sigaction, kSignalSlots> g_previous_fatal{};
std::array<bool, kSignalSlots> g_caught{};

void note_suspend(int signal_number) {
    g_suspend = signal_number;
}
void note_continue(int) {
    g_continued = 1;
}
void note_resize(int) {
    g_resized = 1;
}

bool is_fault(int signal_number) {
    return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
           signal_number == SIGILL;
}

void on_fatal(int signal_number, siginfo_t* info, void*) {
    give_back_before_death();
    // A fault raised by the processor comes again when the instruction is
    // retried, to whatever handled it before us (a sanitizer's report, or the
    // default core dump).
    if (is_fault(signal_number) && info != nullptr && info->si_code > 0) {
        sigaction(signal_number, &g_previous_fatal[signal_number], nullptr);
        return;
    }
    die_of_signal(signal_number);
}

template <typename Each>
void for_each_fatal_signal(Each each) {
    for (const int signal_number : kFatalSignals) each(signal_number);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX && signal_number < kSignalSlots;
         ++signal_number)
        each(signal_number);
}

bool take(volatile sig_atomic_t& flag) {
    if (flag == 0) return false;
    flag = 0;
    return true;
}

void install(int signal_number, void (*handler)(int), struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, &previous);
}

}  // namespace

TerminalSignals::TerminalSignals() {
    g_suspend = 0;
    g_continued = 0;
    g_resized = 0;
    for (std::size_t i = 0; i < kSuspendSignals.size(); ++i)
        install(kSuspendSignals[i], note_suspend, g_previous_suspend[i]);
    install(SIGCONT, note_continue, g_previous_continue);
    install(SIGWINCH, note_resize, g_previous_resize);
    struct sigaction fatal {};
    fatal.sa_sigaction = on_fatal;
    sigemptyset(&fatal.sa_mask);
    fatal.sa_flags = SA_SIGINFO;
    for_each_fatal_signal([&fatal](int signal_number) {
        // Ignored when we started (nohup, a parent that ignores SIGPIPE): stays so.
        g_caught[signal_number] = !signal_is_ignored(signal_number);
        if (g_caught[signal_number]) sigaction(signal_number, &fatal, &g_previous_fatal[signal_number]);
    });
}

TerminalSignals::~TerminalSignals() {
    for (std::size_t i = 0; i < kSuspendSignals.size(); ++i)
        sigaction(kSuspendSignals[i], &g_previous_suspend[i], nullptr);
    sigaction(SIGCONT, &g_previous_continue, nullptr);
    sigaction(SIGWINCH, &g_previous_resize, nullptr);
    for_each_fatal_signal([](int signal_number) {
        if (g_caught[signal_number]) sigaction(signal_number, &g_previous_fatal[signal_number], nullptr);
    });
}

int TerminalSignals::take_suspend_request() {
    const int signal_number = g_suspend;
    g_suspend = 0;
    return signal_number;
}
bool TerminalSignals::take_continued() {
    return take(g_continued);
}
bool TerminalSignals::take_resized() {
    return take(g_resized);
}

void TerminalSignals::stop_now(int signal_number) {
    struct sigaction ours {};
    struct sigaction stop_default {};
    stop_default.sa_handler = SIG_DFL;
    sigemptyset(&stop_default.sa_mask);
    sigaction(signal_number, &stop_default, &ours);
    sigset_t just_stop;
    sigemptyset(&just_stop);
    sigaddset(&just_stop, signal_number);
    sigset_t before;
    sigprocmask(SIG_UNBLOCK, &just_stop, &before);
    raise(signal_number);  // stops here until SIGCONT
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(signal_number, &ours, nullptr);
}

TerminalSignals::BackgroundStopsHeld::BackgroundStopsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTTIN);
    sigaddset(&stops, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &stops, &before_);
}

TerminalSignals::BackgroundStopsHeld::~BackgroundStopsHeld() {
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace linetrail::host
