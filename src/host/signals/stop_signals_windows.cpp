// The console's stop events on Windows, answered as SIGINT is on Linux:
// Ctrl+C, Ctrl+Break and the console window closing (or the user logging
// off) power the machine off, so the run's files are written, with status
// 130. Windows calls the handler on a thread of its own; it notes the event
// and waits there for the run to act. A run that does not act in time, or
// a second Ctrl+C, ends the process at once. For a closing console the
// handler must not return before the process is done, since Windows ends
// the process as soon as it does.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "host/signals/signal_death.h"
#include "host/signals/stop_signals.h"

namespace linetrail::host {
namespace {

std::atomic<int> g_pending{0};
HANDLE g_closed = nullptr;  // set once the run has acted (the watch is over)

BOOL WINAPI note_event(DWORD event) {
    const bool closing =
        event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    int expected = 0;
    if (!g_pending.compare_exchange_strong(expected, SIGINT)) {
        // A second stop means the first was not enough: the user insists.
        if (!closing) die_of_signal(SIGINT);
    }
    const DWORD grace = static_cast<DWORD>(StopSignals::kGraceToAct.count());
    if (::WaitForSingleObject(g_closed, grace) != WAIT_OBJECT_0) die_of_signal(SIGINT);
    if (closing) ::Sleep(INFINITE);  // the main thread writes the files and exits
    return TRUE;
}

}  // namespace

StopSignals::StopSignals() {
    g_pending = 0;
    if (g_closed == nullptr) g_closed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::ResetEvent(g_closed);
    ::SetConsoleCtrlHandler(note_event, TRUE);
}

StopSignals::~StopSignals() {
    ::SetEvent(g_closed);
    ::SetConsoleCtrlHandler(note_event, FALSE);
}

int StopSignals::pending() {
    return g_pending;
}

// The console's stop waits its grace once; Windows puts the files in place
// within it or the process ends as before.
void StopSignals::extend_grace(std::chrono::milliseconds) {}

}  // namespace linetrail::host
