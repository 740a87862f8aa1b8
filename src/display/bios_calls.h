// Small helpers for loading registers the way the BIOS calls want them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace linetrail::bios {

constexpr std::uint16_t make_word(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>((high << 8) | low);
}
constexpr std::uint8_t high_byte(std::uint16_t word) {
    return static_cast<std::uint8_t>(word >> 8);
}
constexpr std::uint8_t low_byte(std::uint16_t word) {
    return static_cast<std::uint8_t>(word & 0xFF);
}

// INT 10h function numbers used by the services.
constexpr std::uint8_t kSetMode = 0x00;
constexpr std::uint8_t kSetCursorShape = 0x01;
constexpr std::uint8_t kSetCursorPosition = 0x02;
constexpr std::uint8_t kSelectPage = 0x05;
constexpr std::uint8_t kScrollUp = 0x06;
constexpr std::uint8_t kWriteCharacter = 0x09;
constexpr std::uint8_t kSetColours = 0x0B;
constexpr std::uint8_t kGetMode = 0x0F;

// INT 16h and INT 21h functions.
constexpr std::uint8_t kReadKey = 0x00;
constexpr std::uint8_t kKeyStatus = 0x01;
constexpr std::uint8_t kGetTime = 0x2C;

// BIOS data area offsets the program touches.
constexpr std::uint16_t kEquipmentWord = 0x0010;

constexpr std::uint8_t kLightGreyOnBlack = 0x07;
constexpr std::uint8_t kBreakVector = 0x1B;

inline platform::Registers video_call(std::uint8_t function, std::uint8_t al = 0, std::uint16_t bx = 0,
                                      std::uint16_t cx = 0, std::uint16_t dx = 0) {
    platform::Registers r;
    r.ax = make_word(function, al);
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    platform::int10(r);
    return r;
}

// Graphics modes have no text attribute; their clears fill with colour 0.
constexpr bool is_graphics_mode(std::uint8_t mode) {
    return mode >= 4 && mode <= 6;
}
constexpr std::int16_t columns_of_mode(std::uint8_t mode) {
    return (mode == 0 || mode == 1 || mode == 4 || mode == 5) ? 40 : 80;
}

}  // namespace linetrail::bios
