// The colour graphics adapter: 16 KiB of video memory at B800h and the
// registers the picture depends on. The monitor image is made from these
// registers alone, never from what the BIOS data area says.
#pragma once

#include <array>
#include <cstdint>

namespace linetrail::pc {

class Cga {
  public:
    static constexpr std::size_t kMemoryBytes = 0x4000;
    static constexpr std::uint16_t kOddBank = 0x2000;  // odd scan lines in graphics modes

    // Mode-control register bits.
    static constexpr std::uint8_t kEightyColumns = 0x01;
    static constexpr std::uint8_t kGraphics = 0x02;
    static constexpr std::uint8_t kColourBurstOff = 0x04;
    static constexpr std::uint8_t kVideoOn = 0x08;
    static constexpr std::uint8_t kHighResolution = 0x10;
    static constexpr std::uint8_t kBlink = 0x20;

    // Colour-select register bits.
    static constexpr std::uint8_t kBackgroundMask = 0x0F;
    static constexpr std::uint8_t kIntensity = 0x10;
    static constexpr std::uint8_t kPaletteOne = 0x20;

    std::array<std::uint8_t, kMemoryBytes>& memory() { return memory_; }
    const std::array<std::uint8_t, kMemoryBytes>& memory() const { return memory_; }

    std::uint8_t mode_control() const { return mode_control_; }
    void set_mode_control(std::uint8_t value) { mode_control_ = value; }
    std::uint8_t colour_select() const { return colour_select_; }
    void set_colour_select(std::uint8_t value) { colour_select_ = value; }
    // CRTC start address, in words (character cells) from the start of memory.
    std::uint16_t start_address() const { return start_address_; }
    void set_start_address(std::uint16_t value) { start_address_ = value; }

    // Fills memory with a repeated 16-bit word (low byte first), as a mode
    // set clears text (0720h) or graphics (0000h).
    void fill_words(std::uint16_t word);

  private:
    std::array<std::uint8_t, kMemoryBytes> memory_{};
    std::uint8_t mode_control_ = 0;
    std::uint8_t colour_select_ = 0;
    std::uint16_t start_address_ = 0;
};

}  // namespace linetrail::pc
