/*
 * Holds one table that ties each key's USB usage and browser code to its PC scan code and keyboard
 * block, with lookups by either name. A key press goes through translate_physical_key(), which
 * first picks out the combinations the front end keeps for itself, then finds the key's row and
 * asks the keyboard BIOS code for the word. The table is constant and the functions keep no state,
 * so the shift keys have to come with every call.
 */
#include "host/keys/physical_keys.h"

#include <array>

namespace linetrail::host {
namespace {

constexpr PhysicalKey main_key(std::uint16_t usb_usage, std::string_view dom_code, std::uint8_t pc_scan) {
    return {usb_usage, dom_code, pc_scan, pc::KeyBlock::main};
}
// The block tells apart keys that share a scan code: Home and Numpad7 are both 0x47, and only the
// block lets the BIOS code treat them differently.
constexpr PhysicalKey pad_key(std::uint16_t usb_usage, std::string_view dom_code, std::uint8_t pc_scan) {
    return {usb_usage, dom_code, pc_scan, pc::KeyBlock::numeric_pad};
}
// Scan code 0 marks a key that never becomes a key word; translate_physical_key() tests for it.
constexpr PhysicalKey own_key(std::uint16_t usb_usage, std::string_view dom_code) {
    return {usb_usage, dom_code, 0, pc::KeyBlock::main};
}

// Each usage may stand here once, as a lookup returns the first match and a second row would never
// be found. Scan codes may repeat: Slash and NumpadDivide share 0x35, and three Enter keys share
// 0x1C.
constexpr std::array kPhysicalKeys{
    main_key(0x29, "Escape", 0x01),
    main_key(0x1E, "Digit1", 0x02),
    main_key(0x1F, "Digit2", 0x03),
    main_key(0x20, "Digit3", 0x04),
    main_key(0x21, "Digit4", 0x05),
    main_key(0x22, "Digit5", 0x06),
    main_key(0x23, "Digit6", 0x07),
    main_key(0x24, "Digit7", 0x08),
    main_key(0x25, "Digit8", 0x09),
    main_key(0x26, "Digit9", 0x0A),
    main_key(0x27, "Digit0", 0x0B),
    main_key(0x2D, "Minus", 0x0C),
    main_key(0x2E, "Equal", 0x0D),
    main_key(0x2A, "Backspace", 0x0E),
    main_key(0x2B, "Tab", 0x0F),
    main_key(0x14, "KeyQ", 0x10),
    main_key(0x1A, "KeyW", 0x11),
    main_key(0x08, "KeyE", 0x12),
    main_key(0x15, "KeyR", 0x13),
    main_key(0x17, "KeyT", 0x14),
    main_key(0x1C, "KeyY", 0x15),
    main_key(0x18, "KeyU", 0x16),
    main_key(0x0C, "KeyI", 0x17),
    main_key(0x12, "KeyO", 0x18),
    main_key(0x13, "KeyP", 0x19),
    main_key(0x2F, "BracketLeft", 0x1A),
    main_key(0x30, "BracketRight", 0x1B),
    main_key(usage::kEnter, "Enter", 0x1C),
    main_key(usage::kReturn2, "", 0x1C),
    main_key(0x04, "KeyA", 0x1E),
    main_key(0x16, "KeyS", 0x1F),
    main_key(0x07, "KeyD", 0x20),
    main_key(0x09, "KeyF", 0x21),
    main_key(0x0A, "KeyG", 0x22),
    main_key(0x0B, "KeyH", 0x23),
    main_key(0x0D, "KeyJ", 0x24),
    main_key(0x0E, "KeyK", 0x25),
    main_key(0x0F, "KeyL", 0x26),
    main_key(0x33, "Semicolon", 0x27),
    main_key(0x34, "Quote", 0x28),
    main_key(0x35, "Backquote", 0x29),
    main_key(0x31, "Backslash", 0x2B),
    main_key(0x32, "", 0x2B),  // the ISO keyboard's key beside Enter; browsers call it Backslash too
    main_key(0x1D, "KeyZ", 0x2C),
    main_key(0x1B, "KeyX", 0x2D),
    main_key(0x06, "KeyC", 0x2E),
    main_key(0x19, "KeyV", 0x2F),
    main_key(0x05, "KeyB", 0x30),
    main_key(0x11, "KeyN", 0x31),
    main_key(0x10, "KeyM", 0x32),
    main_key(0x36, "Comma", 0x33),
    main_key(0x37, "Period", 0x34),
    main_key(0x38, "Slash", 0x35),
    main_key(0x2C, "Space", 0x39),
    main_key(0x3A, "F1", 0x3B),
    main_key(0x3B, "F2", 0x3C),
    main_key(0x3C, "F3", 0x3D),
    main_key(0x3D, "F4", 0x3E),
    main_key(0x3E, "F5", 0x3F),
    main_key(0x3F, "F6", 0x40),
    main_key(0x40, "F7", 0x41),
    main_key(0x41, "F8", 0x42),
    main_key(0x42, "F9", 0x43),
    main_key(0x43, "F10", 0x44),
    main_key(0x4A, "Home", 0x47),
    main_key(0x52, "ArrowUp", 0x48),
    main_key(0x4B, "PageUp", 0x49),
    main_key(0x50, "ArrowLeft", 0x4B),
    main_key(0x4F, "ArrowRight", 0x4D),
    main_key(0x4D, "End", 0x4F),
    main_key(0x51, "ArrowDown", 0x50),
    main_key(0x4E, "PageDown", 0x51),
    main_key(0x49, "Insert", 0x52),
    main_key(0x4C, "Delete", 0x53),
    pad_key(0x55, "NumpadMultiply", 0x37),
    pad_key(0x5F, "Numpad7", 0x47),
    pad_key(0x60, "Numpad8", 0x48),
    pad_key(0x61, "Numpad9", 0x49),
    pad_key(0x56, "NumpadSubtract", 0x4A),
    pad_key(0x5C, "Numpad4", 0x4B),
    pad_key(0x5D, "Numpad5", 0x4C),
    pad_key(0x5E, "Numpad6", 0x4D),
    pad_key(0x57, "NumpadAdd", 0x4E),
    pad_key(0x59, "Numpad1", 0x4F),
    pad_key(0x5A, "Numpad2", 0x50),
    pad_key(0x5B, "Numpad3", 0x51),
    pad_key(0x62, "Numpad0", 0x52),
    pad_key(0x63, "NumpadDecimal", 0x53),
    pad_key(0x54, "NumpadDivide", 0x35),
    pad_key(usage::kPadEnter, "NumpadEnter", 0x1C),
    own_key(usage::kF11, "F11"),
    own_key(usage::kF12, "F12"),
    own_key(usage::kScrollLock, "ScrollLock"),
    own_key(usage::kPause, "Pause"),
};

// Alt+Enter has to work from each of the Enter keys, which differ in usage though not in scan
// code.
bool is_enter(std::uint16_t usb_usage) {
    return usb_usage == usage::kEnter || usb_usage == usage::kReturn2 || usb_usage == usage::kPadEnter;
}

}  // namespace

// The view, like the pointers the lookups return, refers to the constant table and stays valid for
// the whole run.
std::span<const PhysicalKey> physical_keys() {
    return kPhysicalKeys;
}

const PhysicalKey* physical_key_by_usage(std::uint16_t usb_usage) {
    for (const PhysicalKey& key : kPhysicalKeys) {
        if (key.usb_usage == usb_usage) return &key;
    }
    return nullptr;
}

const PhysicalKey* physical_key_by_dom_code(std::string_view dom_code) {
    // Some rows have an empty code, so without this test an empty name would match the first of
    // them, the second Enter.
    if (dom_code.empty()) return nullptr;
    for (const PhysicalKey& key : kPhysicalKeys) {
        if (key.dom_code == dom_code) return &key;
    }
    return nullptr;
}

// The order of the tests matters: the front end's own combinations come before the table, or
// Alt+Enter would be looked up as a key for the program. F11 counts whatever shifts are held.
PhysicalKeyAction translate_physical_key(std::uint16_t usb_usage, pc::ShiftState state) {
    if (usb_usage == usage::kF11 || (state.alt && is_enter(usb_usage))) {
        return {PhysicalKeyAction::Kind::toggle_fullscreen, 0};
    }
    // Shift alone chooses between the two; Ctrl and Alt make no difference to F12.
    if (usb_usage == usage::kF12)
        return {state.shift ? PhysicalKeyAction::Kind::record : PhysicalKeyAction::Kind::screenshot, 0};
    // Without Ctrl these two keys fall through to their rows, whose scan code 0 makes them do
    // nothing.
    if (state.ctrl && (usb_usage == usage::kPause || usb_usage == usage::kScrollLock)) {
        return {PhysicalKeyAction::Kind::ctrl_break, 0};
    }
    const PhysicalKey* key = physical_key_by_usage(usb_usage);
    // Covers both a usage missing from the table and a key without a PC scan code.
    if (key == nullptr || key->pc_scan == 0) return {};
    // For KeyA, usage 0x04, the row gives scan code 0x1E in the main block, and the shifts settle
    // the rest. Some combinations have no word, and those end as no action below.
    if (const auto word = pc::bios_key_word(key->pc_scan, state, key->block)) {
        return {PhysicalKeyAction::Kind::key, *word};
    }
    return {};
}

}  // namespace linetrail::host
