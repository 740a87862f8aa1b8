/*
 * Turns an SDL scancode and a modifier mask into what the window should do with the key press. The
 * modifiers are first unpacked into the ShiftState that the BIOS translation takes. The window's
 * own keys and Ctrl-Break are tested next, and whatever is left is looked up in a table that gives
 * a PC scan code and a keyboard block, from which bios_key_word makes the key word. Nothing is
 * kept between calls.
 */
#include "host/window/sdl_key_map.h"

#include <array>

#include "host/front_ends/pc_keyboard.h"

namespace linetrail::host {
namespace {

// Ties an SDL scancode to the scan code and block handed to bios_key_word. The block matters
// because two keys can share a scan code: Home and keypad 7 are both 47h, but only the keypad one
// can type a digit.
struct PhysicalKey {
    SDL_Scancode scancode;
    std::uint8_t pc_scan;
    KeyBlock block;
};

constexpr PhysicalKey main_key(SDL_Scancode scancode, std::uint8_t pc_scan) {
    return {scancode, pc_scan, KeyBlock::main};
}
constexpr PhysicalKey pad_key(SDL_Scancode scancode, std::uint8_t pc_scan) {
    return {scancode, pc_scan, KeyBlock::numeric_pad};
}

// An SDL scancode may appear only once, since the lookup stops at the first match. PC scan codes
// may repeat: RETURN and RETURN2 both give 1Ch, BACKSLASH and NONUSHASH both give 2Bh.
constexpr std::array kPhysicalKeys{
    main_key(SDL_SCANCODE_ESCAPE, 0x01),
    main_key(SDL_SCANCODE_1, 0x02),
    main_key(SDL_SCANCODE_2, 0x03),
    main_key(SDL_SCANCODE_3, 0x04),
    main_key(SDL_SCANCODE_4, 0x05),
    main_key(SDL_SCANCODE_5, 0x06),
    main_key(SDL_SCANCODE_6, 0x07),
    main_key(SDL_SCANCODE_7, 0x08),
    main_key(SDL_SCANCODE_8, 0x09),
    main_key(SDL_SCANCODE_9, 0x0A),
    main_key(SDL_SCANCODE_0, 0x0B),
    main_key(SDL_SCANCODE_MINUS, 0x0C),
    main_key(SDL_SCANCODE_EQUALS, 0x0D),
    main_key(SDL_SCANCODE_BACKSPACE, 0x0E),
    main_key(SDL_SCANCODE_TAB, 0x0F),
    main_key(SDL_SCANCODE_Q, 0x10),
    main_key(SDL_SCANCODE_W, 0x11),
    main_key(SDL_SCANCODE_E, 0x12),
    main_key(SDL_SCANCODE_R, 0x13),
    main_key(SDL_SCANCODE_T, 0x14),
    main_key(SDL_SCANCODE_Y, 0x15),
    main_key(SDL_SCANCODE_U, 0x16),
    main_key(SDL_SCANCODE_I, 0x17),
    main_key(SDL_SCANCODE_O, 0x18),
    main_key(SDL_SCANCODE_P, 0x19),
    main_key(SDL_SCANCODE_LEFTBRACKET, 0x1A),
    main_key(SDL_SCANCODE_RIGHTBRACKET, 0x1B),
    main_key(SDL_SCANCODE_RETURN, 0x1C),
    main_key(SDL_SCANCODE_RETURN2, 0x1C),
    main_key(SDL_SCANCODE_A, 0x1E),
    main_key(SDL_SCANCODE_S, 0x1F),
    main_key(SDL_SCANCODE_D, 0x20),
    main_key(SDL_SCANCODE_F, 0x21),
    main_key(SDL_SCANCODE_G, 0x22),
    main_key(SDL_SCANCODE_H, 0x23),
    main_key(SDL_SCANCODE_J, 0x24),
    main_key(SDL_SCANCODE_K, 0x25),
    main_key(SDL_SCANCODE_L, 0x26),
    main_key(SDL_SCANCODE_SEMICOLON, 0x27),
    main_key(SDL_SCANCODE_APOSTROPHE, 0x28),
    main_key(SDL_SCANCODE_GRAVE, 0x29),
    main_key(SDL_SCANCODE_BACKSLASH, 0x2B),
    main_key(SDL_SCANCODE_NONUSHASH, 0x2B),
    main_key(SDL_SCANCODE_Z, 0x2C),
    main_key(SDL_SCANCODE_X, 0x2D),
    main_key(SDL_SCANCODE_C, 0x2E),
    main_key(SDL_SCANCODE_V, 0x2F),
    main_key(SDL_SCANCODE_B, 0x30),
    main_key(SDL_SCANCODE_N, 0x31),
    main_key(SDL_SCANCODE_M, 0x32),
    main_key(SDL_SCANCODE_COMMA, 0x33),
    main_key(SDL_SCANCODE_PERIOD, 0x34),
    main_key(SDL_SCANCODE_SLASH, 0x35),
    main_key(SDL_SCANCODE_SPACE, 0x39),
    main_key(SDL_SCANCODE_F1, 0x3B),
    main_key(SDL_SCANCODE_F2, 0x3C),
    main_key(SDL_SCANCODE_F3, 0x3D),
    main_key(SDL_SCANCODE_F4, 0x3E),
    main_key(SDL_SCANCODE_F5, 0x3F),
    main_key(SDL_SCANCODE_F6, 0x40),
    main_key(SDL_SCANCODE_F7, 0x41),
    main_key(SDL_SCANCODE_F8, 0x42),
    main_key(SDL_SCANCODE_F9, 0x43),
    main_key(SDL_SCANCODE_F10, 0x44),
    main_key(SDL_SCANCODE_HOME, 0x47),
    main_key(SDL_SCANCODE_UP, 0x48),
    main_key(SDL_SCANCODE_PAGEUP, 0x49),
    main_key(SDL_SCANCODE_LEFT, 0x4B),
    main_key(SDL_SCANCODE_RIGHT, 0x4D),
    main_key(SDL_SCANCODE_END, 0x4F),
    main_key(SDL_SCANCODE_DOWN, 0x50),
    main_key(SDL_SCANCODE_PAGEDOWN, 0x51),
    main_key(SDL_SCANCODE_INSERT, 0x52),
    main_key(SDL_SCANCODE_DELETE, 0x53),
    pad_key(SDL_SCANCODE_KP_MULTIPLY, 0x37),
    pad_key(SDL_SCANCODE_KP_7, 0x47),
    pad_key(SDL_SCANCODE_KP_8, 0x48),
    pad_key(SDL_SCANCODE_KP_9, 0x49),
    pad_key(SDL_SCANCODE_KP_MINUS, 0x4A),
    pad_key(SDL_SCANCODE_KP_4, 0x4B),
    pad_key(SDL_SCANCODE_KP_5, 0x4C),
    pad_key(SDL_SCANCODE_KP_6, 0x4D),
    pad_key(SDL_SCANCODE_KP_PLUS, 0x4E),
    pad_key(SDL_SCANCODE_KP_1, 0x4F),
    pad_key(SDL_SCANCODE_KP_2, 0x50),
    pad_key(SDL_SCANCODE_KP_3, 0x51),
    pad_key(SDL_SCANCODE_KP_0, 0x52),
    pad_key(SDL_SCANCODE_KP_PERIOD, 0x53),
    pad_key(SDL_SCANCODE_KP_DIVIDE, 0x35),
    pad_key(SDL_SCANCODE_KP_ENTER, 0x1C),
};

// Includes the keypad's Enter, so Alt with any of the three counts as Alt+Enter.
bool is_enter(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_RETURN2 ||
           scancode == SDL_SCANCODE_KP_ENTER;
}

}  // namespace

WindowKeyAction translate_window_key(SDL_Scancode scancode, std::uint16_t modifiers) {
    // The KMOD masks for Shift, Ctrl and Alt cover the left and right keys alike.
    const ShiftState state{
        .shift = (modifiers & KMOD_SHIFT) != 0,
        .ctrl = (modifiers & KMOD_CTRL) != 0,
        .alt = (modifiers & KMOD_ALT) != 0,
        .caps_lock = (modifiers & KMOD_CAPS) != 0,
        .num_lock = (modifiers & KMOD_NUM) != 0,
    };
    // This has to come before the table lookup: the Enter keys are in the table, and bios_key_word
    // has no word for Alt with Enter, so the toggle would be lost there.
    if (scancode == SDL_SCANCODE_F11 || (state.alt && is_enter(scancode))) {
        return {WindowKeyAction::Kind::toggle_fullscreen, 0};
    }
    if (scancode == SDL_SCANCODE_F12) return {WindowKeyAction::Kind::screenshot, 0};
    // Neither key is in the table, so without Ctrl both end as no action.
    if (state.ctrl && (scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_SCROLLLOCK)) {
        return {WindowKeyAction::Kind::ctrl_break, 0};
    }
    for (const PhysicalKey& key : kPhysicalKeys) {
        if (key.scancode != scancode) continue;
        // Keypad 7 with Num Lock on goes in as 47h on the numeric pad and comes back as 4737h;
        // with Num Lock off it gives 4700h, the same as Home.
        if (const auto word = bios_key_word(key.pc_scan, state, key.block)) {
            return {WindowKeyAction::Kind::key, *word};
        }
        // The key is known but has no word in this state, as with Ctrl and Up, so the kind stays
        // none.
        return {};
    }
    // Keys outside the table, such as Shift pressed alone, end here.
    return {};
}

}  // namespace linetrail::host
