// Which way of drawing pixels a terminal speaks, asked in one round trip: the
// kitty graphics protocol's query, the window's size in pixels and the
// primary device attributes (DA1). Every terminal answers DA1, and answers
// in order, so its reply ends the wait: kitty's "OK" comes before it, and a
// terminal with sixel lists 4 among DA1's attributes.
#pragma once

#include <string>
#include <string_view>

namespace linetrail::host {

// The queries, in the order they are answered.
inline constexpr std::string_view kGraphicsQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty: a one-pixel image, checked, never stored
    "\x1b[14t"                                    // the text area's size in pixels (where allowed)
    "\x1b[c";                                     // DA1

struct GraphicsReplies {
    bool complete = false;  // DA1's reply came: nothing more will
    bool kitty = false;     // the kitty graphics protocol's query was answered OK
    bool sixel = false;     // DA1 lists attribute 4
    int pixel_width = 0;    // from CSI 4 ; height ; width t, 0 when not told
    int pixel_height = 0;
    // Whatever else came meanwhile, in order: keys typed during the wait,
    // for the keyboard's decoder.
    std::string other;
};

// Reads the terminal's replies to kGraphicsQuery from `bytes`, all that has
// come so far. A reply cut short at the end of `bytes` is left out of
// `other` (it may be completed by the next read).
GraphicsReplies read_graphics_replies(std::string_view bytes);

// `sequence` wrapped so that tmux hands it to the terminal it runs in
// (its passthrough: DCS tmux; with each ESC doubled, then ST).
std::string tmux_passthrough(std::string_view sequence);

}  // namespace linetrail::host
