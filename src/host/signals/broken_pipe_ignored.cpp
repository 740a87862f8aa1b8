/*
 * Switches SIGPIPE from its default action to ignored for the object's lifetime, with changed_
 * carrying the decision to the destructor.
 */
#include "host/signals/broken_pipe_ignored.h"

namespace linetrail::host {

BrokenPipeIgnored::BrokenPipeIgnored() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Stays false if the switch fails, so the destructor then touches nothing.
    changed_ = sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

BrokenPipeIgnored::~BrokenPipeIgnored() {
    if (!changed_) return;
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(SIGPIPE, &default_action, nullptr);
}

}  // namespace linetrail::host
