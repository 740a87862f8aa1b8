// The interrupt vector table at 0000:0000: 256 far pointers.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace linetrail::pc {

// An 8-bit number cannot go past the 256 entries, so get() and set() need no range check. Entries
// start value-initialised until fill() or set() replaces them.
class VectorTable {
  public:
    static constexpr std::size_t kVectors = 256;

    platform::FarPointer get(std::uint8_t number) const { return vectors_[number]; }
    void set(std::uint8_t number, platform::FarPointer handler) { vectors_[number] = handler; }
    void fill(platform::FarPointer handler) { vectors_.fill(handler); }

  private:
    std::array<platform::FarPointer, kVectors> vectors_{};
};

}  // namespace linetrail::pc
