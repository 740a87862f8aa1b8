// The monochrome display adapter: 4 KiB of text memory at B000h, one 80x25
// page of character/attribute pairs.
#pragma once

#include <array>
#include <cstdint>

namespace linetrail::pc {

class Mda {
  public:
    static constexpr std::size_t kMemoryBytes = 0x1000;
    static constexpr std::uint8_t kVideoOn = 0x08;

    std::array<std::uint8_t, kMemoryBytes>& memory() { return memory_; }
    const std::array<std::uint8_t, kMemoryBytes>& memory() const { return memory_; }

    std::uint8_t mode_control() const { return mode_control_; }
    void set_mode_control(std::uint8_t value) { mode_control_ = value; }
    // CRTC start address, in words.
    std::uint16_t start_address() const { return start_address_; }
    void set_start_address(std::uint16_t value) { start_address_ = value; }

    void fill_words(std::uint16_t word) {
        for (std::size_t i = 0; i < memory_.size(); i += 2) {
            memory_[i] = static_cast<std::uint8_t>(word & 0xFF);
            memory_[i + 1] = static_cast<std::uint8_t>(word >> 8);
        }
    }

  private:
    std::array<std::uint8_t, kMemoryBytes> memory_{};
    std::uint8_t mode_control_ = 0;
    std::uint16_t start_address_ = 0;
};

}  // namespace linetrail::pc
