/*
 * Finds changed picture bytes by comparing video memory with a private copy, walking it in picture
 * order rather than memory order. The copy is only comparable while the mode, colour and start
 * registers saved with it still match; otherwise take() replaces everything and the caller must
 * redraw whole. Each difference is written into the copy as it is listed, so the next update()
 * reports only newer ones.
 */
#include "host/picture/video_memory_changes.h"

#include "host/picture/eight_at_a_time.h"

namespace linetrail::host {
namespace {

constexpr std::size_t kBankMask = pc::Cga::kOddBank - 1;
constexpr std::size_t kRowBytes = VideoMemoryChanges::kRowBytes;
constexpr std::size_t kWordBytes = sizeof(std::uint64_t);
static_assert(kRowBytes % kWordBytes == 0);

// Where picture row `row` begins in its bank, for a picture from `start`.
std::size_t row_line(std::uint16_t start, int row) {
    // The start address counts two-byte units, hence the doubling. Rows 4 and 5 share one offset,
    // 160 from start 0, each in its own bank. The mask wraps the offset within the bank, which
    // needs kOddBank to be a power of two.
    return (static_cast<std::size_t>(start) * 2 + static_cast<std::size_t>(row >> 1) * kRowBytes) & kBankMask;
}

std::size_t row_bank(int row) {
    return (row & 1) ? pc::Cga::kOddBank : 0;
}

}  // namespace

bool VideoMemoryChanges::follows(const pc::Cga& cga) const {
    return known_ && cga.mode_control() == mode_control_ && cga.colour_select() == colour_select_ &&
           cga.start_address() == start_address_;
}

void VideoMemoryChanges::take(const pc::Cga& cga) {
    changed_.clear();
    memory_ = cga.memory();
    mode_control_ = cga.mode_control();
    colour_select_ = cga.colour_select();
    start_address_ = cga.start_address();
    known_ = true;
}

std::size_t VideoMemoryChanges::offset_of(int row, std::size_t column) const {
    return row_bank(row) + ((row_line(start_address_, row) + column) & kBankMask);
}

bool VideoMemoryChanges::update(const pc::Cga& cga) {
    if (!follows(cga)) {
        take(cga);
        return false;
    }
    changed_.clear();
    const std::uint8_t* const now = cga.memory().data();
    std::uint8_t* const copy = memory_.data();
    for (int row = 0; row < kRows; ++row) {
        const std::size_t bank = row_bank(row);
        const std::size_t line = row_line(start_address_, row);
        const auto take_byte = [&](std::size_t column, std::size_t at) {
            changed_.push_back(
                {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column), copy[at], now[at]});
            copy[at] = now[at];
        };
        // Only a row lying in one piece can be read eight bytes at a time; a wrapped one would run
        // on past its bank.
        if (line + kRowBytes <= pc::Cga::kOddBank) {
            const std::size_t at = bank + line;
            // Most rows are as they were: all the row's words at once find that.
            std::uint64_t any = 0;
            for (std::size_t word = 0; word < kRowBytes; word += kWordBytes)
                any |= load_eight(now + at + word) ^ load_eight(copy + at + word);
            if (any == 0) continue;
            for (std::size_t word = 0; word < kRowBytes; word += kWordBytes) {
                // Only the bytes that differ, first to last.
                for (std::uint64_t differ = load_eight(now + at + word) ^ load_eight(copy + at + word);
                     differ != 0;) {
                    const int byte = first_marked_byte(differ);
                    const std::size_t column = word + static_cast<std::size_t>(byte);
                    take_byte(column, at + column);
                    differ = without_byte(differ, byte);
                }
            }
        } else {
            // The row wraps round the end of its bank.
            for (std::size_t column = 0; column < kRowBytes; ++column) {
                const std::size_t at = bank + ((line + column) & kBankMask);
                if (now[at] != copy[at]) take_byte(column, at);
            }
        }
    }
    return true;
}

}  // namespace linetrail::host
