// The platform calls of the program, forwarded to the virtual PC that is
// running it; video memory is reached inline through the pointer bound here.
#include <cstdio>
#include <cstdlib>

#include "pc/machine_binding.h"
#include "pc/virtual_pc.h"
#include "platform/platform.h"

namespace linetrail::pc {
namespace {

VirtualPc* bound_machine = nullptr;

[[noreturn]] void fail(const char* message) {
    std::fprintf(stderr, "linetrail: %s\n", message);
    std::abort();
}

VirtualPc& machine() {
    // The program only runs inside VirtualPc::run(); a call from anywhere
    // else has no machine to go to.
    if (bound_machine == nullptr) fail("platform call with no virtual PC running");
    return *bound_machine;
}

}  // namespace

void bind_machine(VirtualPc* machine, std::uint8_t* colour_video_memory) {
    if (machine != nullptr && bound_machine != nullptr) fail("a virtual PC is already running");
    bound_machine = machine;
    platform::colour_video_memory = machine != nullptr ? colour_video_memory : nullptr;
}

}  // namespace linetrail::pc

namespace linetrail {

volatile std::uint8_t break_pending = 0;

}  // namespace linetrail

namespace linetrail::platform {

using pc::machine;

std::uint8_t* colour_video_memory = nullptr;

void int10(Registers& registers) {
    machine().int10(registers);
}
void int16(Registers& registers) {
    machine().int16(registers);
}
void int21(Registers& registers) {
    machine().int21(registers);
}
void exit_to_dos(std::uint8_t exit_code) {
    machine().exit_to_dos(exit_code);
}
std::uint8_t bda_read8(std::uint16_t offset) {
    return machine().bda_read8(offset);
}
std::uint16_t bda_read16(std::uint16_t offset) {
    return machine().bda_read16(offset);
}
void bda_write8(std::uint16_t offset, std::uint8_t value) {
    machine().bda_write8(offset, value);
}
void bda_write16(std::uint16_t offset, std::uint16_t value) {
    machine().bda_write16(offset, value);
}
FarPointer get_vector(std::uint8_t number) {
    return machine().get_vector(number);
}
void set_vector(std::uint8_t number, FarPointer handler) {
    machine().set_vector(number, handler);
}
FarPointer break_handler_address() {
    return machine().break_handler_address();
}
}  // namespace linetrail::platform
