/*
 * Swaps SIGPIPE's default action, or the run's own handler, for SIG_IGN and restores it on
 * destruction.
 */
#include "host/signals/broken_pipe_ignored.h"

#include "host/signals/broken_pipe_as_error.h"

namespace linetrail::host {

BrokenPipeIgnored::BrokenPipeIgnored() {
    if (sigaction(SIGPIPE, nullptr, &previous_) != 0) return;
    const bool ours = is_broken_pipe_as_error(previous_);
    // With SA_SIGINFO set the handler is in sa_sigaction, so sa_handler is read only without it.
    if (!ours && ((previous_.sa_flags & SA_SIGINFO) != 0 || previous_.sa_handler != SIG_DFL)) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    changed_ = sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

BrokenPipeIgnored::~BrokenPipeIgnored() {
    if (changed_) sigaction(SIGPIPE, &previous_, nullptr);
}

}  // namespace linetrail::host
