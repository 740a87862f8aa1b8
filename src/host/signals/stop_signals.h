// SIGTERM, SIGINT and SIGHUP power the machine off. The handlers only note
// the signal; the run acts on it at its next control point, on the program's
// thread, where powering off is allowed, and gives the terminal or window
// back, which ends the watch (the handlers are removed). A run blocked
// elsewhere (a write nobody reads, a display server that stopped answering)
// never gets that far: if the handlers are still there a moment after the
// signal, or when a second stop signal comes, the process gives back what it
// took and dies of the signal. A stop signal ignored when we started (nohup)
// stays ignored.
#pragma once

#include <chrono>
#include <thread>

namespace linetrail::host {

class StopSignals {
  public:
    // How long a noted signal waits for the run to power off and remove the
    // handlers.
    static constexpr std::chrono::milliseconds kGraceToAct{1000};

    // Installs the handlers; the destructor puts back what was there before.
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

    // The signal that arrived (the first, if several did), or 0.
    static int pending();

    // Gives a run that has acted on the signal, and is now putting its
    // files in place, at least `time` from now before a blocked one ends
    // it: a write that goes on (a large file synced on a busy disk) is not
    // a blocked one.
    static void extend_grace(std::chrono::milliseconds time);

    // The exit status for a run ended by `signal_number`.
    static constexpr int exit_status_for(int signal_number) { return 128 + signal_number; }

  private:
    std::thread watcher_;
};

}  // namespace linetrail::host
