#include "host/frontends/window/open_deadline.h"

#include <signal.h>
#include <unistd.h>

namespace linetrail::host {

OpenDeadline::OpenDeadline(std::chrono::milliseconds timeout, std::string message)
    : line_("linetrail: " + std::move(message) + "\n") {
    // The watcher takes no signals: they are for the program's thread.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    watcher_ = std::thread([this, timeout] {
        std::unique_lock lock(mutex_);
        if (met_.wait_for(lock, timeout, [this] { return done_; })) return;
        // The program's thread is stuck inside the display's library: nothing
        // it holds can be cleaned up from here, so the process just ends.
        const ssize_t written = ::write(STDERR_FILENO, line_.data(), line_.size());
        static_cast<void>(written);
        ::_exit(2);
    });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

OpenDeadline::~OpenDeadline() {
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    met_.notify_one();
    watcher_.join();
}

}  // namespace linetrail::host
