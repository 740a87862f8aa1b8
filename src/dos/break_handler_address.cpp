#include "platform/platform.h"

// In break_handler.S.
extern "C" void linetrail_break_handler();

namespace linetrail {

// Stored to by the routine in break_handler.S.
volatile std::uint8_t break_pending = 0;

}  // namespace linetrail

namespace linetrail::platform {

FarPointer break_handler_address() {
    std::uint16_t code_segment;
    asm("movw %%cs, %0" : "=r"(code_segment));
    // The image starts at offset 0 of the code segment's numbering, so the
    // routine's link address is its offset.
    const auto offset = reinterpret_cast<std::uintptr_t>(&linetrail_break_handler);
    return FarPointer{code_segment, static_cast<std::uint16_t>(offset)};
}

}  // namespace linetrail::platform
