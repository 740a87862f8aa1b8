// SIGTERM, SIGINT and SIGHUP power the machine off while a front end shows
// it. The handlers only note the signal; the front end acts on it at its next
// service, on the program's thread, where powering off is allowed.
#pragma once

namespace linetrail::host {

class StopSignals {
  public:
    // Installs the handlers; the destructor puts back what was there before.
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

    // The signal that arrived (the first, if several did), or 0.
    static int pending();

    // The exit status for a run ended by `signal_number`.
    static constexpr int exit_status_for(int signal_number) { return 128 + signal_number; }
};

}  // namespace linetrail::host
