// The BIOS data area and the interrupt vector table. The start-up code points
// GS at segment 0, which holds both the vector table (0000:0000) and the BIOS
// data area (0040:0000 = 0000:0400); video memory is inline in the seam.
// The offsets are zero-extended because the compiled code forms 32-bit
// addresses.
#include "platform/platform.h"

namespace linetrail::platform {
namespace {

constexpr std::uint32_t kBiosDataBase = static_cast<std::uint32_t>(kBiosDataSegment) << 4;

std::uint32_t bios_data_address(std::uint16_t offset) {
    return kBiosDataBase + offset;
}
std::uint32_t vector_address(std::uint8_t number) {
    return static_cast<std::uint32_t>(number) * 4;
}

}  // namespace

std::uint8_t bda_read8(std::uint16_t offset) {
    std::uint8_t value;
    asm volatile("movb %%gs:(%1), %0" : "=q"(value) : "r"(bios_data_address(offset)));
    return value;
}

std::uint16_t bda_read16(std::uint16_t offset) {
    std::uint16_t value;
    asm volatile("movw %%gs:(%1), %0" : "=r"(value) : "r"(bios_data_address(offset)));
    return value;
}

void bda_write8(std::uint16_t offset, std::uint8_t value) {
    asm volatile("movb %0, %%gs:(%1)" : : "q"(value), "r"(bios_data_address(offset)));
}

void bda_write16(std::uint16_t offset, std::uint16_t value) {
    asm volatile("movw %0, %%gs:(%1)" : : "r"(value), "r"(bios_data_address(offset)));
}

FarPointer get_vector(std::uint8_t number) {
    std::uint32_t entry;
    asm volatile("movl %%gs:(%1), %0" : "=r"(entry) : "r"(vector_address(number)));
    return FarPointer{static_cast<std::uint16_t>(entry >> 16), static_cast<std::uint16_t>(entry)};
}

void set_vector(std::uint8_t number, FarPointer handler) {
    // One 32-bit store: an interrupt never sees half a vector.
    const std::uint32_t entry = (static_cast<std::uint32_t>(handler.segment) << 16) | handler.offset;
    asm volatile("movl %0, %%gs:(%1)" : : "r"(entry), "r"(vector_address(number)));
}

}  // namespace linetrail::platform
