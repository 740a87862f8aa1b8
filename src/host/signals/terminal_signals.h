// The signals that concern a terminal we have taken over. Suspend, continue
// and resize are noted and the front end does the work at its next service.
// Every other signal that would end the process (a crash, SIGPIPE, SIGUSR1,
// SIGALRM, SIGXFSZ, ...) is dealt with in the handler itself: the terminal is
// given back (by what set_give_back_before_death() named) with
// async-signal-safe calls and the process dies of the signal as it would
// have, so its exit status still tells which. A signal ignored when we
// started stays ignored.
#pragma once

namespace linetrail::host {

class TerminalSignals {
  public:
    // Installs the handlers; the destructor puts back what was there before.
    TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;
    ~TerminalSignals();

    // Each returns whether its signal arrived since the last call, and clears it.
    static bool take_suspend_request();  // SIGTSTP from outside (Ctrl-Z at the keyboard is a key)
    static bool take_continued();        // SIGCONT
    static bool take_resized();          // SIGWINCH

    // Stops the process as SIGTSTP's default action does; returns once it is
    // continued. The caller gives the terminal back before and takes it after.
    static void stop_now();
};

}  // namespace linetrail::host
