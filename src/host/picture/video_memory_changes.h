// Which bytes of a graphics mode's picture changed in video memory since it
// was last looked at. A step of the program changes a few of the 16 KiB, so
// comparing them with a copy, eight at a time, finds what to draw again
// without rendering or comparing pixels. A change of mode, palette,
// background or start address changes every pixel, and is told as that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/cga.h"

namespace linetrail::host {

// A byte of the picture that changed: its row (0 to 199), its place in the
// row (0 to 79), and what it held before and holds now.
struct ChangedByte {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
    bool operator==(const ChangedByte&) const = default;
};

class VideoMemoryChanges {
  public:
    static constexpr int kRows = 200;
    static constexpr std::size_t kRowBytes = 80;
    using Memory = std::array<std::uint8_t, pc::Cga::kMemoryBytes>;

    // Whether update() can tell the changes of `cga`: it was seen before,
    // in the same mode, palette and background, from the same start address.
    bool follows(const pc::Cga& cga) const;
    // Lists the bytes in which `cga`'s picture differs from the copy, rows
    // top to bottom and each left to right, and brings the copy up to it.
    // False, with nothing listed and the copy taken afresh, when it does not
    // follows(): then every byte is to be taken as changed.
    bool update(const pc::Cga& cga);
    // Takes `cga` as it is now, nothing listed: what it shows was drawn whole.
    void take(const pc::Cga& cga);
    // The next update() takes every byte as changed.
    void forget() { known_ = false; }

    const std::vector<ChangedByte>& changed_bytes() const { return changed_; }
    // The memory as last seen, and where byte `column` of picture row `row`
    // lies in it (from the start address last seen).
    const Memory& memory() const { return memory_; }
    std::size_t offset_of(int row, std::size_t column) const;

  private:
    bool known_ = false;
    Memory memory_{};
    std::uint8_t mode_control_ = 0;
    std::uint8_t colour_select_ = 0;
    std::uint16_t start_address_ = 0;
    std::vector<ChangedByte> changed_;
};

}  // namespace linetrail::host
