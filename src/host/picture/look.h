// The looks a window can give the monitor's picture: the sharp 4:3 fill,
// whole-pixel blocks, or a monitor of the time with scanlines, a phosphor
// mask and a little glow.
#pragma once

#include <optional>
#include <string_view>

namespace linetrail::host {

enum class Look {
    sharp,  // the 4:3 picture filling the window, nearest neighbour
    whole,  // every pixel the same block of whole window pixels
    crt,    // scanlines, a 3-column aperture mask, a horizontal glow
};

// The look's name as the options and the page spell it.
constexpr const char* look_name(Look look) {
    switch (look) {
        case Look::whole:
            return "whole";
        case Look::crt:
            return "crt";
        case Look::sharp:
            break;
    }
    return "sharp";
}

// The look a name gives, empty for a name that is none.
constexpr std::optional<Look> look_named(std::string_view name) {
    for (Look look : {Look::sharp, Look::whole, Look::crt}) {
        if (name == look_name(look)) return look;
    }
    return std::nullopt;
}

// The look after `look`, round in the order above: what the window's key
// turns to.
constexpr Look next_look(Look look) {
    switch (look) {
        case Look::sharp:
            return Look::whole;
        case Look::whole:
            return Look::crt;
        case Look::crt:
            break;
    }
    return Look::sharp;
}

}  // namespace linetrail::host
