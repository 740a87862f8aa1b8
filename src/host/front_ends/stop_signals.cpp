/*
 * Notes the first stop signal in a process-wide variable that pending() lets the run poll; the
 * previous handlers are kept in g_previous for the destructor.
 */
#include "host/front_ends/stop_signals.h"

#include <signal.h>

#include <array>

namespace linetrail::host {
namespace {

constexpr std::array kStopSignals{SIGTERM, SIGINT, SIGHUP};

// A volatile sig_atomic_t is a type that a signal handler may portably write.
volatile sig_atomic_t g_pending = 0;
std::array<struct sigaction, kStopSignals.size()> g_previous{};

void note_signal(int signal_number) {
    // Later signals do not replace the first one noted.
    if (g_pending == 0) g_pending = signal_number;
}

}  // namespace

StopSignals::StopSignals() {
    g_pending = 0;
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) sigaction(kStopSignals[i], &action, &g_previous[i]);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) sigaction(kStopSignals[i], &g_previous[i], nullptr);
}

int StopSignals::pending() {
    return g_pending;
}

}  // namespace linetrail::host
