// The machine under the program, seen at the level of the PC BIOS and DOS.
//
// This header is the whole of what the program knows about its platform, and
// the whole of what a platform implements. The same program sources are
// linked against one of two implementations: the virtual PC (src/pc) on a
// modern host and in the browser, or the real BIOS and DOS (src/dos) in the
// DOS build, which defines LINETRAIL_PLATFORM_DOS. Everything here must
// therefore be expressible as a software interrupt, a memory access or a
// vector-table entry on a real PC. Platforms include this header and nothing
// of the program's.
//
// Only freestanding headers may be used here and in the program code.
#pragma once

#include <cstdint>

namespace linetrail::platform {

// The four general registers as the program loads them before a software
// interrupt and reads them after. `zero_flag` is the flag INT 16h function 01h
// reports in (set: no key waiting).
struct Registers {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    bool zero_flag = false;
};

// A real-mode segment:offset address, as an interrupt vector holds it.
struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

constexpr bool operator==(FarPointer a, FarPointer b) {
    return a.segment == b.segment && a.offset == b.offset;
}

// Software interrupts. Registers go in as set and come back as the service
// leaves them.
void int10(Registers& registers);  // video services
void int16(Registers& registers);  // keyboard services
void int21(Registers& registers);  // DOS services (time of day: AH = 2Ch)

// INT 21h function 4Ch: back to DOS with the given exit code.
[[noreturn]] void exit_to_dos(std::uint8_t exit_code);

// The BIOS data area, segment 0040h. Offsets are from the segment start.
constexpr std::uint16_t kBiosDataSegment = 0x0040;
std::uint8_t bda_read8(std::uint16_t offset);
std::uint16_t bda_read16(std::uint16_t offset);
void bda_write8(std::uint16_t offset, std::uint8_t value);
void bda_write16(std::uint16_t offset, std::uint16_t value);

// The interrupt vector table at 0000:0000.
FarPointer get_vector(std::uint8_t number);
void set_vector(std::uint8_t number, FarPointer handler);

// Address of the platform's Ctrl-Break routine (for INT 1Bh). When the
// keyboard interrupt runs it, it sets `break_pending` to 1 and returns; it
// does nothing else.
FarPointer break_handler_address();

// Video memory of the colour graphics adapter, segment B800h, 16 KiB. Every
// pixel the program draws is one read and one write here, so both are inline
// on every platform: a memory access and nothing else. The adapter decodes
// only 14 address bits, so offsets wrap at 16 KiB.
constexpr std::uint16_t kColourVideoSegment = 0xB800;
constexpr std::uint16_t kColourVideoBytes = 0x4000;

#if defined(LINETRAIL_PLATFORM_DOS)

// The start-up code points FS at B800h. The offset is zero-extended because
// the compiled code forms 32-bit addresses.
inline std::uint8_t video_read(std::uint16_t offset) {
    std::uint8_t value;
    asm volatile("movb %%fs:(%1), %0" : "=q"(value) : "r"(static_cast<std::uint32_t>(offset)));
    return value;
}
inline void video_write(std::uint16_t offset, std::uint8_t value) {
    asm volatile("movb %0, %%fs:(%1)" : : "q"(value), "r"(static_cast<std::uint32_t>(offset)));
}

#else

// The adapter's memory of the machine that is running the program: the
// virtual PC sets it when it starts a program and clears it when the run ends.
extern std::uint8_t* colour_video_memory;

inline std::uint8_t video_read(std::uint16_t offset) {
    return colour_video_memory[offset & (kColourVideoBytes - 1)];
}
inline void video_write(std::uint16_t offset, std::uint8_t value) {
    colour_video_memory[offset & (kColourVideoBytes - 1)] = value;
}

#endif

}  // namespace linetrail::platform

namespace linetrail {

// Set by the platform's Ctrl-Break routine, tested and cleared by the
// keyboard service. It is the only datum shared with code that runs outside
// the program's one thread; a single byte needs no lock. Each platform
// defines it; C linkage gives it a plain name that the DOS routine, written
// in assembly, can store to.
extern "C" volatile std::uint8_t break_pending;

}  // namespace linetrail
