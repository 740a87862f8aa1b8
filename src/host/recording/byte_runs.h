// Runs of equal bytes, eight at a time: a frame is mostly long runs of one
// value, and comparing them a byte at a time is most of the work of a frame.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace linetrail::host {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

// The top bit of each byte of `bits` that is not zero, nothing else.
inline std::uint64_t nonzero_bytes(std::uint64_t bits) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return (((bits & kLow7) + kLow7) | bits) & ~kLow7;
}

// The first byte (from the lowest) of a mask from nonzero_bytes().
inline std::size_t first_byte(std::uint64_t mask) {
    return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

inline std::uint64_t eight_bytes(const std::uint8_t* at) {
    std::uint64_t bits;
    std::memcpy(&bits, at, 8);
    return bits;
}

// How many of the first `most` bytes are `value`.
inline std::size_t leading_run(const std::uint8_t* bytes, std::size_t most, std::uint8_t value) {
    const std::uint64_t value8 = value * kEveryByte;
    std::size_t length = 0;
    for (; length + 8 <= most; length += 8) {
        if (const std::uint64_t differ = nonzero_bytes(eight_bytes(bytes + length) ^ value8))
            return length + first_byte(differ);
    }
    while (length < most && bytes[length] == value) ++length;
    return length;
}

}  // namespace linetrail::host
