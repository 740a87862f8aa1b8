// Small helpers shared by the machine's tests.
#pragma once

#include <chrono>
#include <cstdint>

#include "pc/virtual_pc.h"

namespace linetrail::pc::testing {

// A machine whose clock stands still at `start_time`.
inline VirtualPc::Config frozen_config(std::uint8_t start_mode = 3, TimeOfDay start_time = {12, 0, 0, 0}) {
    VirtualPc::Config config;
    config.start_mode = start_mode;
    config.start_time = start_time;
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    return config;
}

inline Registers regs(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    return r;
}

// INT 10h with the given registers; returns them as the BIOS left them.
inline Registers video(VirtualPc& pc, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                       std::uint16_t dx = 0) {
    Registers r = regs(ax, bx, cx, dx);
    pc.int10(r);
    return r;
}

// The text cell (character, attribute) at row/column of a page starting at
// byte `page_start`, in `memory`.
template <typename Memory>
std::uint16_t cell(const Memory& memory, int columns, int row, int column, std::size_t page_start = 0) {
    const std::size_t at = page_start + static_cast<std::size_t>((row * columns + column) * 2);
    return static_cast<std::uint16_t>(memory[at] | memory[at + 1] << 8);
}

}  // namespace linetrail::pc::testing
