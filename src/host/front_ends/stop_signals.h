// SIGTERM, SIGINT and SIGHUP power the machine off. The handlers only note
// the signal; the run acts on it at its next control point, on the program's
// thread, where powering off is allowed. A run blocked elsewhere (a write to
// a pipe nobody reads) never gets there: if it has not acted within a moment,
// or when a second stop signal comes, the process gives back what it took
// and dies of the signal. A stop signal ignored when we started (nohup) stays
// ignored.
#pragma once

#include <chrono>
#include <thread>

namespace linetrail::host {

class StopSignals {
  public:
    // How long a noted signal waits for the run to act on it.
    static constexpr std::chrono::milliseconds kGraceToAct{1000};

    // Installs the handlers; the destructor puts back what was there before.
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

    // The signal that arrived (the first, if several did), or 0. A signal
    // seen here counts as acted on: the caller powers the machine off.
    static int pending();

    // The exit status for a run ended by `signal_number`.
    static constexpr int exit_status_for(int signal_number) { return 128 + signal_number; }

  private:
    std::thread watcher_;
};

}  // namespace linetrail::host
