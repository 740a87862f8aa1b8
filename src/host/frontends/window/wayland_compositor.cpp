/*
 * Connects to the compositor, collects the interface names it announces in a set and looks for the
 * required ones there. The listener fills the set during the roundtrip, so the check has to come
 * after it. The connection is closed again before the result is returned.
 */
#include "host/frontends/window/wayland_compositor.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace linetrail::host {
namespace {

void note_global(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
    static_cast<std::set<std::string>*>(data)->insert(interface);
}

// The listener needs a handler for withdrawn globals too; the set keeps such a name.
void forget_global(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kListener{note_global, forget_global};

// What SDL's driver cannot do without, and what each is to a user.
struct Need {
    const char* interface;
    const char* what;
};
constexpr Need kNeeds[] = {
    {"wl_compositor", "no surfaces (wl_compositor)"},
    {"wl_shm", "no shared memory (wl_shm)"},
    {"xdg_wm_base", "no windows (xdg_wm_base)"},
    {"wl_seat", "no seat (wl_seat): no keyboard or pointer"},
};

}  // namespace

std::string wayland_compositor_problem() {
    wl_display* const display = wl_display_connect(nullptr);
    if (display == nullptr) return std::string("cannot connect to the compositor: ") + std::strerror(errno);
    std::set<std::string> offered;
    wl_registry* const registry = wl_display_get_registry(display);
    std::string problem;
    // The roundtrip blocks until the server has answered the registry request, by which time
    // note_global has run for the globals announced.
    if (registry == nullptr || wl_registry_add_listener(registry, &kListener, &offered) != 0 ||
        wl_display_roundtrip(display) < 0) {
        problem = "the compositor did not say what it offers";
    } else {
        for (const Need& need : kNeeds) {
            // The first gap in list order decides the message: with wl_shm and wl_seat both
            // absent, it names wl_shm.
            if (offered.count(need.interface) != 0) continue;
            problem = std::string("the compositor offers ") + need.what;
            break;
        }
    }
    if (registry != nullptr) wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return problem;
}

}  // namespace linetrail::host
