// The signals that concern a terminal we have taken over. Suspend, continue
// and resize are noted and the front end does the work at its next service.
// Every other signal that would end the process (a crash, SIGPIPE, SIGUSR1,
// SIGALRM, SIGXFSZ, ...) is dealt with in the handler itself: the terminal is
// given back (by what set_give_back_before_death() named) with
// async-signal-safe calls and the process dies of the signal as it would
// have, so its exit status still tells which. A signal ignored when we
// started stays ignored.
#pragma once

#include <signal.h>

namespace linetrail::host {

class TerminalSignals {
  public:
    // Installs the handlers; the destructor puts back what was there before.
    TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;
    ~TerminalSignals();

    // The stop signal that arrived since the last call (SIGTSTP from
    // outside, Ctrl-Z at the keyboard being a key; SIGTTIN or SIGTTOU), or
    // 0; and clears it.
    static int take_suspend_request();
    // Each returns whether its signal arrived since the last call, and clears it.
    static bool take_continued();  // SIGCONT
    static bool take_resized();    // SIGWINCH

    // Stops the process as `signal_number`'s default action does; returns
    // once it is continued. The caller gives the terminal back before and
    // takes it after.
    static void stop_now(int signal_number);

    // Holds back SIGTTIN and SIGTTOU while the terminal is given back: a
    // process in the background that catches them would otherwise be sent
    // them again at every try to set the terminal, for ever.
    class BackgroundStopsHeld {
      public:
        BackgroundStopsHeld();
        BackgroundStopsHeld(const BackgroundStopsHeld&) = delete;
        BackgroundStopsHeld& operator=(const BackgroundStopsHeld&) = delete;
        ~BackgroundStopsHeld();

      private:
        sigset_t before_{};
    };
};

}  // namespace linetrail::host
