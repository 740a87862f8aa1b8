// The machine the platform calls go to while VirtualPc::run() is inside the
// program. Only run() binds and unbinds it.
#pragma once

#include <cstdint>

namespace linetrail::pc {

class VirtualPc;

// Binds `machine` (nullptr: none) and hands the program its colour adapter's
// 16 KiB. Binding while another machine is bound is a programming error and
// aborts.
void bind_machine(VirtualPc* machine, std::uint8_t* colour_video_memory = nullptr);

}  // namespace linetrail::pc
