// Names a person (or a script) gives to keys on the command line, and the
// BIOS key words a PC keyboard would make for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace linetrail::host {

// One key as the host types it: a BIOS key word (scan code high, character
// low), or Ctrl-Break, which is no key word but the BIOS's break path.
struct HostKey {
    std::uint16_t word = 0;
    bool ctrl_break = false;
    bool operator==(const HostKey&) const = default;
};

// "esc", "f1", "pgdn", "ctrl-break", a single printable character such as
// "A" or "?", or a raw key word "0x1C0D". Names are case-insensitive, single
// characters are not ("a" and "A" are different keys). Empty when unknown.
std::optional<HostKey> key_from_name(std::string_view name);

}  // namespace linetrail::host
