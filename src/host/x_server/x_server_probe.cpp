/*
 * Opens a display on a second thread and waits a limited time for the outcome, passed through a
 * mutex-guarded Probe. A thread that finishes in time is joined, a late one detached; its own
 * copies of the pointer and the display name keep both alive for it.
 */
#include "host/x_server/x_server_probe.h"

#include <X11/Xlib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace linetrail::host {
namespace {

// Shared with the probing thread, which may outlive the wait for it.
struct Probe {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool connected = false;
};

}  // namespace

XServerAnswer probe_x_server(const std::string& display, std::chrono::milliseconds timeout) {
    auto probe = std::make_shared<Probe>();
    std::thread connect([probe, display] {
        Display* const connection = XOpenDisplay(display.c_str());
        {
            const std::lock_guard lock(probe->mutex);
            probe->done = true;
            probe->connected = connection != nullptr;
        }
        probe->finished.notify_one();
        if (connection != nullptr) XCloseDisplay(connection);
    });
    std::unique_lock lock(probe->mutex);
    // The predicate covers a result that came before the wait began, and wakeups without one.
    if (!probe->finished.wait_for(lock, timeout, [&probe] { return probe->done; })) {
        lock.unlock();
        connect.detach();
        return XServerAnswer::silent;
    }
    const bool connected = probe->connected;
    lock.unlock();
    // Joining also waits for XCloseDisplay, so the trial connection is closed before the caller
    // goes on.
    connect.join();
    return connected ? XServerAnswer::answered : XServerAnswer::refused;
}

}  // namespace linetrail::host
