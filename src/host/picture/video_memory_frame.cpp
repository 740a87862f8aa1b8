/*
 * Turns video memory into one palette index per pixel. VideoMemoryChanges decides the path: listed
 * bytes are decoded singly, while a refusal rebuilds the size, palette and lookup table before
 * decoding every byte.
 */
#include "host/picture/video_memory_frame.h"

#include <algorithm>
#include <cstring>

namespace linetrail::host {

void VideoMemoryFrame::decode_byte(int row, int column, std::uint8_t byte) {
    const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(frame_.width) +
                           static_cast<std::size_t>(column * pixels_per_byte_);
    // Copies of a size known here: one move each, not a call.
    if (pixels_per_byte_ == 8) {
        std::memcpy(frame_.values.data() + at, values_of_byte_[byte].data(), 8);
    } else {
        std::memcpy(frame_.values.data() + at, values_of_byte_[byte].data(), 4);
    }
}

bool VideoMemoryFrame::update(const pc::Cga& cga) {
    const std::uint8_t control = cga.mode_control();
    if ((control & pc::Cga::kGraphics) == 0 || (control & pc::Cga::kVideoOn) == 0) {
        // Without this, coming back from text to the same graphics mode would be treated as a
        // small change instead of a whole picture.
        changes_.forget();
        return false;
    }
    constexpr int kRows = VideoMemoryChanges::kRows;
    constexpr int kRowBytes = static_cast<int>(VideoMemoryChanges::kRowBytes);
    if (changes_.update(cga)) {
        int first = kRows;
        int end = 0;
        for (const ChangedByte& change : changes_.changed_bytes()) {
            decode_byte(change.row, change.column, change.after);
            first = std::min<int>(first, change.row);
            // Changes arrive in row order, so the last one sets the end. Rows between are
            // included: changes in rows 3 and 90 give {3, 91}.
            end = change.row + 1;
        }
        frame_.changed = first < end ? RowSpan{first, end} : RowSpan{};
        return true;
    }
    // Another mode, palette or start: every pixel again.
    const bool high_resolution = (control & pc::Cga::kHighResolution) != 0;
    pixels_per_byte_ = high_resolution ? 8 : 4;
    frame_.width = kRowBytes * pixels_per_byte_;
    frame_.height = kRows;
    frame_.values.resize(static_cast<std::size_t>(frame_.width) * kRows);
    frame_.palette = pc::graphics_palette(cga);
    const int bits = high_resolution ? 1 : 2;
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (int pixel = 0; pixel < pixels_per_byte_; ++pixel) {
            // The leftmost pixel sits in the highest bits: at two bits each, 0x1B is shifted by 6,
            // 4, 2 and 0 to give 0, 1, 2, 3.
            const int shift = 8 - bits * (pixel + 1);
            values_of_byte_[byte][static_cast<std::size_t>(pixel)] =
                static_cast<std::uint8_t>((byte >> shift) & ((1u << bits) - 1));
        }
    }
    // The refused update() has already taken a fresh copy, so this reads current memory.
    const auto& memory = changes_.memory();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kRowBytes; ++column)
            decode_byte(row, column, memory[changes_.offset_of(row, static_cast<std::size_t>(column))]);
    }
    frame_.changed = {0, kRows};
    return true;
}

}  // namespace linetrail::host
