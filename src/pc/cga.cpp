/*
 * Fills video memory with one repeated 16-bit word, its low byte at even offsets.
 */
#include "pc/cga.h"

namespace linetrail::pc {

void Cga::fill_words(std::uint16_t word) {
    for (std::size_t i = 0; i < memory_.size(); i += 2) {
        memory_[i] = static_cast<std::uint8_t>(word & 0xFF);
        memory_[i + 1] = static_cast<std::uint8_t>(word >> 8);
    }
}

}  // namespace linetrail::pc
