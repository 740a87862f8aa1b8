// Stands in until the window and terminal front ends are built: only a run
// without a display is possible.
#include "host/front_end.h"

namespace linetrail::host {
namespace {

constexpr const char* kNoFrontEnds =
    "no display available: use --display=none (the window and terminal front ends are not built yet)";

}  // namespace

DisplayKind resolve_display(DisplayKind requested, std::string& error) {
    if (requested != DisplayKind::none) error = kNoFrontEnds;
    return DisplayKind::none;
}

std::unique_ptr<FrontEnd> make_front_end(DisplayKind kind, const FrontEndOptions&, std::string& error) {
    if (kind != DisplayKind::none) error = kNoFrontEnds;
    return nullptr;
}

}  // namespace linetrail::host
