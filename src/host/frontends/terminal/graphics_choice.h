// Which way the terminal front end draws the picture: the one asked for, or,
// for --terminal-graphics=auto, the best the terminal says it has.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "host/config/display_options.h"
#include "host/frontends/terminal/pixel_painter.h"
#include "host/terminal_io/graphics_probe.h"
#include "host/terminal_io/terminal_device.h"

namespace linetrail::host {

// How long a terminal gets to answer: a local one answers in a few
// milliseconds, one over a slow link may not, and one that answers nothing
// costs this much at the start.
inline constexpr std::chrono::milliseconds kGraphicsReplyWait{250};

// The pixels' protocol for `wanted` when the terminal replied `replies`:
// kitty before sixel; none (braille) when it has neither or braille was asked
// for. A protocol asked for by name is taken on trust.
std::optional<PixelProtocol> protocol_for(TerminalGraphics wanted, const GraphicsReplies& replies);

// Sends kGraphicsQuery to the terminal on `device` (taken) and reads its
// replies until DA1's has come or `wait` has gone.
GraphicsReplies ask_graphics(TerminalDevice& device, std::chrono::milliseconds wait);

}  // namespace linetrail::host
