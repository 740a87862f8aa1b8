// Runs of equal bytes, eight at a time: a frame is mostly long runs of one
// value, and comparing them a byte at a time is most of the work of a frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/picture/eight_at_a_time.h"

namespace linetrail::host {

// How many of the first `most` bytes are `value`.
inline std::size_t leading_run(const std::uint8_t* bytes, std::size_t most, std::uint8_t value) {
    const std::uint64_t value8 = value * kEveryByte;
    std::size_t length = 0;
    for (; length + 8 <= most; length += 8) {
        if (const std::uint64_t differ = load_eight(bytes + length) ^ value8)
            return length + static_cast<std::size_t>(first_marked_byte(differ));
    }
    while (length < most && bytes[length] == value) ++length;
    return length;
}

}  // namespace linetrail::host
