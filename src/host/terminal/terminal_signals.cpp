/*
 * Turns suspend, continue and resize signals into flags that the program collects later, and on a
 * crash signal gives the terminal back before the earlier action takes over. The constructor saves
 * each previous action as it installs its own, and the destructor puts them back. Handlers, flags
 * and saved actions live at file scope, so two objects alive at once would overwrite each other's
 * saved actions.
 */
#include "host/terminal/terminal_signals.h"

#include <signal.h>

#include <array>

#include "host/terminal/terminal_device.h"

namespace linetrail::host {
namespace {

volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_resized = 0;

constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};
// Slot i holds the earlier action for kCrashSignals[i]; on_crash() and the destructor rely on the
// two arrays having the same order.
std::array<struct sigaction, kCrashSignals.size()> g_previous_crash{};
struct sigaction g_previous_suspend {};
struct sigaction g_previous_continue {};
struct sigaction g_previous_resize {};

void note_suspend(int) {
    g_suspend = 1;
}
void note_continue(int) {
    g_continued = 1;
}
void note_resize(int) {
    g_resized = 1;
}

// These can come from a failing instruction, but also from kill() or raise(). on_crash() tells
// them apart by si_code, which is above 0 when the kernel raised the signal itself.
bool is_fault(int signal_number) {
    return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
           signal_number == SIGILL;
}

void on_crash(int signal_number, siginfo_t* info, void*) {
    TerminalDevice::give_back_from_signal_handler();
    // The earlier action must be back before the signal comes again, or it would land in this
    // handler once more.
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
        if (kCrashSignals[i] == signal_number) sigaction(signal_number, &g_previous_crash[i], nullptr);
    }
    // A fault raised by the processor comes again, to the previous handler,
    // when the instruction is retried; any other signal is raised anew. It is
    // blocked in here, so it arrives as soon as this handler returns.
    if (is_fault(signal_number) && info != nullptr && info->si_code > 0) return;
    raise(signal_number);
}

// Several arrivals between two calls count as one, because the flag holds no number.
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
    install(SIGTSTP, note_suspend, g_previous_suspend);
    install(SIGCONT, note_continue, g_previous_continue);
    install(SIGWINCH, note_resize, g_previous_resize);
    struct sigaction crash {};
    crash.sa_sigaction = on_crash;
    sigemptyset(&crash.sa_mask);
    // SA_SIGINFO selects the three-argument handler and supplies the si_code it reads. Without
    // SA_NODEFER the signal stays blocked while the handler runs.
    crash.sa_flags = SA_SIGINFO;
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &crash, &g_previous_crash[i]);
}

TerminalSignals::~TerminalSignals() {
    sigaction(SIGTSTP, &g_previous_suspend, nullptr);
    sigaction(SIGCONT, &g_previous_continue, nullptr);
    sigaction(SIGWINCH, &g_previous_resize, nullptr);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &g_previous_crash[i], nullptr);
}

bool TerminalSignals::take_suspend_request() {
    return take(g_suspend);
}
bool TerminalSignals::take_continued() {
    return take(g_continued);
}
bool TerminalSignals::take_resized() {
    return take(g_resized);
}

// Swaps in the default action, raises the signal, and undoes both changes after the stop. With
// note_suspend() still installed, the raise would only set a flag.
void TerminalSignals::stop_now() {
    struct sigaction ours {};
    struct sigaction stop_default {};
    stop_default.sa_handler = SIG_DFL;
    sigemptyset(&stop_default.sa_mask);
    sigaction(SIGTSTP, &stop_default, &ours);
    sigset_t just_stop;
    sigemptyset(&just_stop);
    sigaddset(&just_stop, SIGTSTP);
    sigset_t before;
    // A blocked SIGTSTP would merely stay pending and the process would run on, so it is unblocked
    // for the raise.
    sigprocmask(SIG_UNBLOCK, &just_stop, &before);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace linetrail::host
