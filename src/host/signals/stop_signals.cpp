#include "host/signals/stop_signals.h"

#include <errno.h>
#include <semaphore.h>
#include <signal.h>

#include <array>
#include <atomic>

#include "host/signals/signal_death.h"

namespace linetrail::host {
namespace {

constexpr std::array kStopSignals{SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_pending = 0;
std::atomic<bool> g_closing{false};
// The steady clock's count the grace ends at, once a signal came; 0 before.
std::atomic<std::chrono::steady_clock::rep> g_deadline{0};
// How long past the signal the run asked to be given, from where it asked.
std::atomic<std::chrono::steady_clock::rep> g_extended_to{0};
// Posted from the handler (sem_post is async-signal-safe) to wake the watcher.
sem_t g_noted;
std::array<struct sigaction, kStopSignals.size()> g_previous{};
std::array<bool, kStopSignals.size()> g_installed{};

void note_signal(int signal_number) {
    // A second stop signal means the first was not enough: the user insists.
    if (g_pending != 0) die_of_signal(signal_number);
    g_pending = signal_number;
    sem_post(&g_noted);
}

void watch_for_a_blocked_run() {
    while (sem_wait(&g_noted) != 0 && errno == EINTR) {
    }
    if (g_closing) return;
    g_deadline = (std::chrono::steady_clock::now() + StopSignals::kGraceToAct).time_since_epoch().count();
    const auto past_deadline = [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        return now >= g_deadline.load() && now >= g_extended_to.load();
    };
    while (!g_closing && !past_deadline()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!g_closing) die_of_signal(g_pending);
}

}  // namespace

StopSignals::StopSignals() {
    g_pending = 0;
    g_closing = false;
    g_deadline = 0;
    g_extended_to = 0;
    sem_init(&g_noted, 0, 0);
    // The watcher takes no signals, so they interrupt the program's thread.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    watcher_ = std::thread(watch_for_a_blocked_run);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);

    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        g_installed[i] = !signal_is_ignored(kStopSignals[i]);
        if (g_installed[i]) sigaction(kStopSignals[i], &action, &g_previous[i]);
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (g_installed[i]) sigaction(kStopSignals[i], &g_previous[i], nullptr);
    }
    // Set before the post, so the watcher that wakes on it sees the closing. Without the post,
    // join() would wait forever in a run that got no signal.
    g_closing = true;
    sem_post(&g_noted);
    watcher_.join();
    sem_destroy(&g_noted);
}

void StopSignals::extend_grace(std::chrono::milliseconds time) {
    g_extended_to = (std::chrono::steady_clock::now() + time).time_since_epoch().count();
}

int StopSignals::pending() {
    return g_pending;
}

}  // namespace linetrail::host
