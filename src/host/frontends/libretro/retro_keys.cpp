/*
 * Translates libretro key codes into USB usages and libretro modifier bits into a ShiftState. Runs
 * of consecutive codes are converted by offset, and the remaining keys are looked up in a table.
 * Both functions are pure, so they can be called in any order.
 */
#include "host/frontends/libretro/retro_keys.h"

#include <libretro.h>

#include <array>
#include <utility>

namespace linetrail::host {
namespace {

// The keys whose codes run in no order the usages follow.
constexpr std::array<std::pair<unsigned, std::uint16_t>, 49> kNamedKeys{{
    {RETROK_RETURN, 0x28},      {RETROK_ESCAPE, 0x29},      {RETROK_BACKSPACE, 0x2A},
    {RETROK_TAB, 0x2B},         {RETROK_SPACE, 0x2C},       {RETROK_MINUS, 0x2D},
    {RETROK_EQUALS, 0x2E},      {RETROK_LEFTBRACKET, 0x2F}, {RETROK_RIGHTBRACKET, 0x30},
    {RETROK_BACKSLASH, 0x31},   {RETROK_SEMICOLON, 0x33},   {RETROK_QUOTE, 0x34},
    {RETROK_BACKQUOTE, 0x35},   {RETROK_COMMA, 0x36},       {RETROK_PERIOD, 0x37},
    {RETROK_SLASH, 0x38},       {RETROK_CAPSLOCK, 0x39},    {RETROK_PRINT, 0x46},
    {RETROK_SCROLLOCK, 0x47},   {RETROK_PAUSE, 0x48},       {RETROK_BREAK, 0x48},
    {RETROK_INSERT, 0x49},      {RETROK_HOME, 0x4A},        {RETROK_PAGEUP, 0x4B},
    {RETROK_DELETE, 0x4C},      {RETROK_END, 0x4D},         {RETROK_PAGEDOWN, 0x4E},
    {RETROK_RIGHT, 0x4F},       {RETROK_LEFT, 0x50},        {RETROK_DOWN, 0x51},
    {RETROK_UP, 0x52},          {RETROK_NUMLOCK, 0x53},     {RETROK_KP_DIVIDE, 0x54},
    {RETROK_KP_MULTIPLY, 0x55}, {RETROK_KP_MINUS, 0x56},    {RETROK_KP_PLUS, 0x57},
    {RETROK_KP_ENTER, 0x58},    {RETROK_KP1, 0x59},         {RETROK_KP2, 0x5A},
    {RETROK_KP3, 0x5B},         {RETROK_KP4, 0x5C},         {RETROK_KP5, 0x5D},
    {RETROK_KP6, 0x5E},         {RETROK_KP7, 0x5F},         {RETROK_KP8, 0x60},
    {RETROK_KP9, 0x61},         {RETROK_KP0, 0x62},         {RETROK_KP_PERIOD, 0x63},
    {RETROK_OEM_102, 0x64},
}};

}  // namespace

std::uint16_t usage_of_retro_key(unsigned retro_key) {
    // The range check comes first because the subtraction is unsigned and would wrap for a smaller
    // code. RETROK_d is 3 past RETROK_a, so it gives 0x07.
    if (retro_key >= RETROK_a && retro_key <= RETROK_z)
        return static_cast<std::uint16_t>(0x04 + (retro_key - RETROK_a));
    if (retro_key >= RETROK_1 && retro_key <= RETROK_9)
        return static_cast<std::uint16_t>(0x1E + (retro_key - RETROK_1));
    // Zero needs its own case: its code comes just before RETROK_1, but its usage follows that of
    // 9, which is 0x26.
    if (retro_key == RETROK_0) return 0x27;
    if (retro_key >= RETROK_F1 && retro_key <= RETROK_F12)
        return static_cast<std::uint16_t>(0x3A + (retro_key - RETROK_F1));
    // A linear search, so the table needs no sorting. Two codes may share a usage, as Pause and
    // Break do with 0x48, but a repeated code would only ever give its first entry.
    for (const auto& [code, usage] : kNamedKeys) {
        if (code == retro_key) return usage;
    }
    // No entry or range yields 0, so it can only mean an unmapped key, such as F13.
    return 0;
}

pc::ShiftState shift_state_of_retro_modifiers(std::uint16_t modifiers) {
    pc::ShiftState state;
    // Each bit is tested on its own, so states combine: Shift with Caps Lock sets both fields. The
    // Meta and Scroll Lock bits are ignored.
    state.shift = (modifiers & RETROKMOD_SHIFT) != 0;
    state.ctrl = (modifiers & RETROKMOD_CTRL) != 0;
    state.alt = (modifiers & RETROKMOD_ALT) != 0;
    state.caps_lock = (modifiers & RETROKMOD_CAPSLOCK) != 0;
    state.num_lock = (modifiers & RETROKMOD_NUMLOCK) != 0;
    return state;
}

}  // namespace linetrail::host
