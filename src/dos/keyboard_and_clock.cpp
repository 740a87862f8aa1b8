// The keyboard and the time of day, straight from the BIOS and DOS. A test
// build of the program replaces this file (see held_run.cpp).
#include "dos/bios_interrupt.h"

namespace linetrail::platform {

void int16(Registers& registers) {
    dos::bios_interrupt<0x16>(registers);
}

void int21(Registers& registers) {
    dos::bios_interrupt<0x21>(registers);
}

}  // namespace linetrail::platform
