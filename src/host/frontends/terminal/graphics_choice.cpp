/*
 * Asks the terminal which pixel protocols it has and settles which one to draw with, where no
 * value means braille.
 */
#include "host/frontends/terminal/graphics_choice.h"

namespace linetrail::host {

std::optional<PixelProtocol> protocol_for(TerminalGraphics wanted, const GraphicsReplies& replies) {
    switch (wanted) {
        case TerminalGraphics::braille:
            return std::nullopt;
        case TerminalGraphics::kitty:
            return PixelProtocol::kitty;
        case TerminalGraphics::sixel:
            return PixelProtocol::sixel;
        case TerminalGraphics::automatic:
            break;
    }
    if (replies.kitty) return PixelProtocol::kitty;
    if (replies.sixel) return PixelProtocol::sixel;
    return std::nullopt;
}

GraphicsReplies ask_graphics(TerminalDevice& device, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    device.write_all(kGraphicsQuery);
    // The deadline is set once, so input that keeps arriving cannot stretch the wait.
    const Clock::time_point deadline = Clock::now() + wait;
    std::string received;
    GraphicsReplies replies;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !device.wait_for_input(static_cast<int>(left.count()))) break;
        received += device.read_available();
        // Everything received so far is read again each time, as a reply may be split between two
        // reads.
        replies = read_graphics_replies(received);
        if (replies.complete) return replies;
    }
    // Late or missing replies: what came besides them was typed.
    return read_graphics_replies(received);
}

}  // namespace linetrail::host
