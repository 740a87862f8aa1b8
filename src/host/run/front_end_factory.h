// Which front end shows the machine, and making it: the one place that
// knows every front end.
#pragma once

#include <memory>
#include <string>

#include "host/config/display_options.h"
#include "host/frontends/front_end.h"

namespace linetrail::host {

// Makes the front end for `kind` (automatic already resolved), or returns
// nullptr with a one-line reason in `error`.
std::unique_ptr<FrontEnd> make_front_end(DisplayKind kind, const FrontEndOptions& options,
                                         std::string& error);

// Resolves `automatic` to window, terminal or none-available (returned as
// DisplayKind::none with `error` set). A kind named outright is returned as
// it is, with `error` set when it cannot be shown (no terminal, a terminal
// type that cannot show the picture, a desktop that does not answer), so the
// run is refused before any output is opened.
DisplayKind resolve_display(DisplayKind requested, std::string& error);

}  // namespace linetrail::host
