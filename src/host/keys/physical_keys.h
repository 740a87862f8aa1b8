// Keys by where they sit on a US PC keyboard, as both front ends that read
// physical keys see them: the window by USB HID usage (which is what SDL's
// scan codes are) and the web page by the browser's KeyboardEvent.code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pc/keyboard_bios.h"

namespace linetrail::host {

// USB HID usages (keyboard page) the front ends treat apart from the table.
namespace usage {
constexpr std::uint16_t kEnter = 0x28;
constexpr std::uint16_t kF11 = 0x44;
constexpr std::uint16_t kF12 = 0x45;
constexpr std::uint16_t kScrollLock = 0x47;
constexpr std::uint16_t kPause = 0x48;
constexpr std::uint16_t kPadEnter = 0x58;
constexpr std::uint16_t kReturn2 = 0x9E;  // a second Enter some keyboards report
}  // namespace usage

struct PhysicalKey {
    std::uint16_t usb_usage;
    std::string_view dom_code;  // empty: the browser names no such key apart
    std::uint8_t pc_scan;       // 0: no PC key, the front end's own (F11, Pause)
    pc::KeyBlock block;
};

// Every key a front end reads physically, each usage once.
std::span<const PhysicalKey> physical_keys();

// The key with that usage or code, or nullptr.
const PhysicalKey* physical_key_by_usage(std::uint16_t usb_usage);
const PhysicalKey* physical_key_by_dom_code(std::string_view dom_code);

// What a key press means to a front end that shows the whole machine.
struct PhysicalKeyAction {
    enum class Kind {
        none,               // no key word for this (a lone Shift, Ctrl-Up, ...)
        key,                // type `word`
        ctrl_break,         // Ctrl with Pause/Break (or Scroll Lock, its old place)
        toggle_fullscreen,  // F11 or Alt+Enter: the front end's, never the program's
        screenshot,         // F12: the front end's too
        record,             // Shift+F12: starts or stops a recording, the front end's as well
    };
    Kind kind = Kind::none;
    std::uint16_t word = 0;
    bool operator==(const PhysicalKeyAction&) const = default;
};

// Physical keys are read as on a US PC keyboard, whatever layout the desktop
// uses, because the virtual PC's keyboard BIOS knows no other.
PhysicalKeyAction translate_physical_key(std::uint16_t usb_usage, pc::ShiftState state);

}  // namespace linetrail::host
