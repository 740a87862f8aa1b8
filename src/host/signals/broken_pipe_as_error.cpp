#include "host/signals/broken_pipe_as_error.h"

#include <unistd.h>

#include "host/signals/signal_death.h"

namespace linetrail::host {
namespace {

void on_broken_pipe(int signal_number, siginfo_t* info, void*) {
    // The kernel raises SIGPIPE in the writer itself, as if the process had
    // sent it: then the write fails with EPIPE once this returns. From
    // anyone else it is a request to end.
    if (info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid()) return;
    die_of_signal(signal_number);
}

}  // namespace

bool is_broken_pipe_as_error(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == on_broken_pipe;
}

BrokenPipeAsError::BrokenPipeAsError() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler != SIG_DFL)
        return;
    struct sigaction action {};
    action.sa_sigaction = on_broken_pipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    changed_ = sigaction(SIGPIPE, &action, nullptr) == 0;
}

BrokenPipeAsError::~BrokenPipeAsError() {
    if (!changed_) return;
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(SIGPIPE, &default_action, nullptr);
}

}  // namespace linetrail::host
