// The braille picture of the 320x200 four-colour mode kept up to date
// straight from video memory: a step changes a few bytes of the 16 KiB, so
// comparing the bytes with the copy last shown, eight at a time, finds the
// cells to make again without rendering or comparing the rows' pixels, and
// those cells are made from the bytes under them (two pixels of a cell row
// are four bits of one byte).
#pragma once

#include <array>
#include <cstdint>

#include "host/frontends/terminal/braille_image.h"
#include "host/picture/video_memory_changes.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class MemoryBraille {
  public:
    // After `image` was made whole, with `dots`, of the picture `pc` shows
    // now: the next update() starts from its video memory, when it is in the
    // four-colour mode and every pixel is a dot.
    void remember(const pc::VirtualPc& pc, DotSize dots, const BrailleImage& image);
    // Makes again the cells of `image` over the bytes of video memory that
    // changed since remember() or the last update(), and lists them in
    // `image.redone`. False, with `image` left to be made whole, when it
    // cannot: it does not follows(), or more than half the pixels are lit
    // (the background may be another colour now).
    bool update(const pc::VirtualPc& pc, DotSize dots, BrailleImage& image);
    // Whether update() can go on from what it remembers: the same mode,
    // palette and start address, `image` of the same size and background.
    bool follows(const pc::VirtualPc& pc, DotSize dots, const BrailleImage& image) const;

  private:
    void encode_cell(int column, int row, BrailleImage& image) const;

    bool known_ = false;
    VideoMemoryChanges changes_;
    std::uint32_t background_ = 0;
    std::array<std::uint32_t, 4> colour_of_value_{};
    std::array<std::uint8_t, 4> value_lit_{};
    std::array<std::uint8_t, 4> slot_of_value_{};  // the first value of the same colour
    std::array<std::uint8_t, 256> lit_in_byte_{};  // pixels of a byte not the background
    // For the four bits of a cell's two pixels in one of its dot rows: the
    // dots they light, and how many lit pixels of each colour they hold (a
    // byte a colour, at the slot of its first value).
    std::array<std::array<std::uint8_t, 16>, 4> dots_of_pair_{};
    std::array<std::uint32_t, 16> values_of_pair_{};
};

}  // namespace linetrail::host
