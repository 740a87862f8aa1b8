// The machine the platform calls go to while VirtualPc::run() is inside the
// program. Only run() binds and unbinds it.
#pragma once

namespace linetrail::pc {

class VirtualPc;

// Binds `machine` (nullptr: none). Binding while another machine is bound is a
// programming error and aborts.
void bind_machine(VirtualPc* machine);

}  // namespace linetrail::pc
