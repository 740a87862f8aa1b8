// The BIOS keyboard buffer: a ring of 16 key words inside the BIOS data
// area, with head and tail pointers kept as offsets from segment 0040h. One
// slot always stays free so that head == tail means empty, so 15 keys fit.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/bios_data_area.h"

namespace linetrail::pc {

class KeyboardBuffer {
  public:
    static constexpr int kCapacity = 15;

    explicit KeyboardBuffer(BiosDataArea& bda) : bda_(bda) {}

    // Head = tail = start of the ring.
    void reset();
    // False when the buffer is full: the key is dropped, as the BIOS does.
    bool push(std::uint16_t key_word);
    std::optional<std::uint16_t> peek() const;
    std::optional<std::uint16_t> pop();
    // Empties the buffer by moving the head up to the tail.
    void clear();

  private:
    static std::uint16_t next(std::uint16_t pointer);

    BiosDataArea& bda_;
};

}  // namespace linetrail::pc
