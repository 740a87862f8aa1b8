/*
 * Passes a register record to BIOS interrupt 10h and back.
 */
#include "dos/bios_interrupt.h"

namespace linetrail::platform {

void int10(Registers& registers) {
    dos::bios_interrupt<0x10>(registers);
}

}  // namespace linetrail::platform
