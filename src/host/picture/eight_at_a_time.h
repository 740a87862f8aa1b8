// Bytes compared eight at a time: video memory and rows of pixel numbers
// change in few places a frame, and finding those a byte at a time would be
// most of a frame's work. A word is loaded from memory as it lies, so which
// of its bits are the first byte depends on the machine's byte order; these
// say it once for everyone.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace linetrail::host {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

// The eight bytes from `at`, whatever its alignment.
inline std::uint64_t load_eight(const std::uint8_t* at) {
    std::uint64_t bits;
    std::memcpy(&bits, at, sizeof bits);
    return bits;
}

// The top bit of each byte of `bits` that is not zero, nothing else.
inline std::uint64_t nonzero_bytes(std::uint64_t bits) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return (((bits & kLow7) + kLow7) | bits) & ~kLow7;
}

// Of a loaded word in which `marks` (not 0) has bits set, the first and the
// last byte in memory order that has one, 0 to 7.
inline int first_marked_byte(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(marks) / 8;
    } else {
        return std::countl_zero(marks) / 8;
    }
}

inline int last_marked_byte(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return 7 - std::countl_zero(marks) / 8;
    } else {
        return 7 - std::countr_zero(marks) / 8;
    }
}

// `marks` without the bits of byte `byte` (in memory order).
inline std::uint64_t without_byte(std::uint64_t marks, int byte) {
    const int shift = std::endian::native == std::endian::little ? 8 * byte : 8 * (7 - byte);
    return marks & ~(std::uint64_t{0xFF} << shift);
}

}  // namespace linetrail::host
