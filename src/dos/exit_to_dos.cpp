/*
 * Ends the program through DOS function 4Ch, handing the exit code over in AL.
 */
#include "platform/platform.h"

namespace linetrail::platform {

void exit_to_dos(std::uint8_t exit_code) {
    const std::uint16_t terminate = static_cast<std::uint16_t>(0x4C00 | exit_code);
    asm volatile("int $0x21" : : "a"(terminate) : "memory");
    __builtin_unreachable();
}

}  // namespace linetrail::platform
