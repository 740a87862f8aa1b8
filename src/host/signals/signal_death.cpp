#include "host/signals/signal_death.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace linetrail::host {
namespace {

// Read from signal handlers: a lock-free atomic is safe there.
std::atomic<GiveBack> g_give_back{nullptr};
static_assert(std::atomic<GiveBack>::is_always_lock_free);

}  // namespace

void set_give_back_before_death(GiveBack give_back) {
    g_give_back.store(give_back);
}

void give_back_before_death() {
    if (const GiveBack give_back = g_give_back.exchange(nullptr)) give_back();
}

void die_of_signal(int signal_number) {
    give_back_before_death();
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
