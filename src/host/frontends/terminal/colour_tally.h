// A few colours and how often each was seen, in the order first seen: what
// colour a braille cell takes is the colour of most of its lit pixels.
#pragma once

#include <array>
#include <cstdint>

namespace linetrail::host {

class ColourTally {
  public:
    // The monitor has 16 colours at most; any beyond that are not counted.
    void add(std::uint32_t colour, int count = 1) {
        for (int i = 0; i < size_; ++i) {
            if (entries_[i].colour == colour) {
                entries_[i].count += count;
                return;
            }
        }
        if (size_ < static_cast<int>(entries_.size())) entries_[size_++] = {colour, count};
    }
    // The first-seen of the most common ones; 0 when none was seen.
    std::uint32_t most_common() const {
        int best = 0;
        for (int i = 1; i < size_; ++i) {
            if (entries_[i].count > entries_[best].count) best = i;
        }
        return size_ == 0 ? 0 : entries_[best].colour;
    }
    void clear() { size_ = 0; }

  private:
    struct Entry {
        std::uint32_t colour;
        int count;
    };
    std::array<Entry, 16> entries_{};
    int size_ = 0;
};

}  // namespace linetrail::host
