// A software interrupt into the BIOS or DOS with the four general registers
// loaded from, and stored back into, a Registers record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace linetrail::dos {

// Some BIOSes change BP, SI, DI, DS or ES in services that return nothing
// there (scrolling is a known case), so all of them are kept. The zero flag
// is what INT 16h function 01h answers in. The record's address stays in ESI
// across the call, which keeps every general register free for the service.
template <std::uint8_t kNumber>
inline void bios_interrupt(platform::Registers& registers) {
    using platform::Registers;
    asm volatile(
        "movw %c[ax](%%esi), %%ax\n\t"
        "movw %c[bx](%%esi), %%bx\n\t"
        "movw %c[cx](%%esi), %%cx\n\t"
        "movw %c[dx](%%esi), %%dx\n\t"
        "pushl %%ebp\n\t"
        "pushl %%esi\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "int %[number]\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popl %%esi\n\t"
        "popl %%ebp\n\t"
        "cld\n\t"
        "movw %%ax, %c[ax](%%esi)\n\t"
        "movw %%bx, %c[bx](%%esi)\n\t"
        "movw %%cx, %c[cx](%%esi)\n\t"
        "movw %%dx, %c[dx](%%esi)\n\t"
        "setz %c[zf](%%esi)"
        :
        : "S"(&registers), [number] "i"(kNumber), [ax] "i"(offsetof(Registers, ax)),
          [bx] "i"(offsetof(Registers, bx)), [cx] "i"(offsetof(Registers, cx)),
          [dx] "i"(offsetof(Registers, dx)), [zf] "i"(offsetof(Registers, zero_flag))
        : "eax", "ebx", "ecx", "edx", "edi", "cc", "memory");
}

}  // namespace linetrail::dos
