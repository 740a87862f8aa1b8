// The 256 bytes of the BIOS data area at 0040:0000. The BIOS keeps its
// state here and programs read it directly, so the machine keeps no copy of
// its own: mode, cursor and keyboard buffer all live in these bytes.
#pragma once

#include <array>
#include <cstdint>

namespace linetrail::pc {

class BiosDataArea {
  public:
    static constexpr std::size_t kBytes = 256;

    // Offsets wrap inside the area: the machine only models these 256 bytes.
    std::uint8_t read8(std::uint16_t offset) const { return bytes_[offset & 0xFF]; }
    std::uint16_t read16(std::uint16_t offset) const {
        return static_cast<std::uint16_t>(read8(offset) |
                                          (read8(static_cast<std::uint16_t>(offset + 1)) << 8));
    }
    void write8(std::uint16_t offset, std::uint8_t value) { bytes_[offset & 0xFF] = value; }
    void write16(std::uint16_t offset, std::uint16_t value) {
        write8(offset, static_cast<std::uint8_t>(value & 0xFF));
        write8(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
    }
    void clear() { bytes_.fill(0); }
    const std::array<std::uint8_t, kBytes>& bytes() const { return bytes_; }

  private:
    std::array<std::uint8_t, kBytes> bytes_{};
};

// Where the BIOS keeps what, as offsets from segment 0040h.
namespace bda {
constexpr std::uint16_t kEquipment = 0x10;
constexpr std::uint16_t kKeyboardHead = 0x1A;
constexpr std::uint16_t kKeyboardTail = 0x1C;
constexpr std::uint16_t kKeyboardBufferStart = 0x1E;
constexpr std::uint16_t kKeyboardBufferEnd = 0x3E;  // one past the last slot
constexpr std::uint16_t kVideoMode = 0x49;
constexpr std::uint16_t kColumns = 0x4A;
constexpr std::uint16_t kPageSize = 0x4C;
constexpr std::uint16_t kPageStart = 0x4E;
constexpr std::uint16_t kCursorPositions = 0x50;  // eight words, one per page
constexpr std::uint16_t kCursorShape = 0x60;
constexpr std::uint16_t kActivePage = 0x62;
constexpr std::uint16_t kCrtcPort = 0x63;
constexpr std::uint16_t kModeControl = 0x65;
constexpr std::uint16_t kColourSelect = 0x66;
constexpr std::uint16_t kBreakFlag = 0x71;  // bit 7: Ctrl-Break was pressed
}  // namespace bda

}  // namespace linetrail::pc
