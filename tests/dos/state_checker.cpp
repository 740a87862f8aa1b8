// CHECK.COM: writes down the machine state that the program must leave as
// it found it, for the exit-path test to compare before and after a run.
//
//   CHECK FILE [MODE [DISPLAY]]
//
// With MODE (0 to 7) it first sets that BIOS video mode, so a run can start
// from it; with DISPLAY (1 to 3) it writes that value into the display bits
// (5-4) of the equipment word before the mode set. It then writes one line
// to FILE:
//
//   mode=MM columns=CC page=PP equipment=WWWW cursor=RRCC shape=SSEE
//   int08=SSSS:OOOO int09=... int1b=... int1c=...
//
// all in hex: the video mode, columns and page of INT 10h function 0Fh, the
// BIOS equipment word, the page-0 cursor position (row, column from 0) and
// shape (start, stop line) of function 03h, and the timer, keyboard,
// Ctrl-Break and user-tick interrupt vectors.
#include <cstdint>

#include "platform/platform.h"
#include "dos/bios_interrupt.h"

extern "C" const volatile std::uint8_t linetrail_command_tail[128];

namespace {

using linetrail::platform::Registers;

char line[160];
std::uint8_t length = 0;

void put(const char* text) {
    while (*text) line[length++] = *text++;
}

void put_hex(std::uint16_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        line[length++] = "0123456789ABCDEF"[(value >> shift) & 0xF];
    }
}

void put_vector(const char* name, std::uint8_t number) {
    const linetrail::platform::FarPointer v = linetrail::platform::get_vector(number);
    put(name);
    put_hex(v.segment, 4);
    put(":");
    put_hex(v.offset, 4);
}

std::uint16_t offset_of(const void* data) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(data));
}

[[noreturn]] void leave(std::uint8_t code) {
    linetrail::platform::exit_to_dos(code);
}

}  // namespace

extern "C" [[noreturn]] void com_main() {
    // The file name, then an optional mode number.
    char name[64];
    std::uint8_t name_length = 0;
    int mode = -1;
    const std::uint8_t tail = linetrail_command_tail[0];
    std::uint8_t i = 1;
    while (i <= tail && linetrail_command_tail[i] == ' ') ++i;
    while (i <= tail && linetrail_command_tail[i] != ' ' && name_length < sizeof name - 1) {
        name[name_length++] = static_cast<char>(linetrail_command_tail[i++]);
    }
    name[name_length] = '\0';
    while (i <= tail && linetrail_command_tail[i] == ' ') ++i;
    if (i <= tail && linetrail_command_tail[i] >= '0' && linetrail_command_tail[i] <= '7') {
        mode = linetrail_command_tail[i++] - '0';
    }
    while (i <= tail && linetrail_command_tail[i] == ' ') ++i;
    int display = -1;
    if (i <= tail && linetrail_command_tail[i] >= '1' && linetrail_command_tail[i] <= '3') {
        display = linetrail_command_tail[i] - '0';
    }
    if (name_length == 0) leave(2);

    if (display >= 0) {
        const std::uint16_t word = linetrail::platform::bda_read16(0x10);
        linetrail::platform::bda_write16(0x10, static_cast<std::uint16_t>((word & ~0x30u) | (display << 4)));
    }
    Registers r;
    if (mode >= 0) {
        r.ax = static_cast<std::uint16_t>(mode);
        linetrail::dos::bios_interrupt<0x10>(r);
    }

    r = Registers{};
    r.ax = 0x0F00;
    linetrail::dos::bios_interrupt<0x10>(r);
    put("mode=");
    put_hex(r.ax & 0xFF, 2);
    put(" columns=");
    put_hex(r.ax >> 8, 2);
    put(" page=");
    put_hex(r.bx >> 8, 2);
    put(" equipment=");
    put_hex(linetrail::platform::bda_read16(0x10), 4);

    r = Registers{};
    r.ax = 0x0300;
    linetrail::dos::bios_interrupt<0x10>(r);
    put(" cursor=");
    put_hex(r.dx, 4);
    put(" shape=");
    put_hex(r.cx, 4);

    put_vector(" int08=", 0x08);
    put_vector(" int09=", 0x09);
    put_vector(" int1b=", 0x1B);
    put_vector(" int1c=", 0x1C);
    put("\r\n");

    r = Registers{};
    r.ax = 0x3C00;
    r.dx = offset_of(name);
    linetrail::dos::bios_interrupt<0x21>(r);
    const std::uint16_t handle = r.ax;
    r = Registers{};
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = length;
    r.dx = offset_of(line);
    linetrail::dos::bios_interrupt<0x21>(r);
    r = Registers{};
    r.ax = 0x3E00;
    r.bx = handle;
    linetrail::dos::bios_interrupt<0x21>(r);
    leave(0);
}
