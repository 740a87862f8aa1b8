// The LZW compression of a GIF image's pixels, with a direct code table:
// the alphabet is a handful of colours, so "the string `code` followed by
// pixel `p`" is one array look-up instead of a hash probe.
//
// A pixel may be marked as readable either way: as its own colour or as the
// transparent index (a pixel that did not change shows the same colour
// either way). How such pixels are read decides how long the strings get,
// and so how many codes the image takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace linetrail::host {

class GifLzw {
  public:
    enum class Reading {
        // Every pixel that may be transparent is: the rectangle becomes long
        // runs of one value around the new pixels.
        transparent,
        // Each string as long as the table allows, looking both ways at
        // pixels that may be transparent (the transparent reading first).
        longest,
    };

    // Appends one image's data to `out`: the code size byte, the codes in
    // sub-blocks, the terminator. Pixel i is values[i] (below
    // 2^min_code_size, which is 2 to 8), or `transparent` where either[i] is
    // set and `reading` finds that shorter; either may be null.
    void code_image(const std::uint8_t* values, const std::uint8_t* either, std::size_t count, int min_code_size,
                    unsigned transparent, Reading reading, std::vector<std::uint8_t>& out);

  private:
    struct Found {
        std::size_t length;
        unsigned code;
    };
    Found longest_from(std::size_t at, unsigned root, bool both_ways) const;
    void put(unsigned code);
    void start_over();

    const std::uint8_t* values_ = nullptr;
    const std::uint8_t* either_ = nullptr;
    std::size_t count_ = 0;
    unsigned transparent_ = 0;
    // next_[code << alphabet_bits_ | pixel]: the code of that string, 0 for none.
    std::vector<std::uint16_t> next_;
    int alphabet_bits_ = 2;
    int min_code_size_ = 2;
    unsigned clear_ = 4;
    int code_size_ = 3;
    unsigned next_code_ = 6;
    // Codes packed least significant bit first, before they are cut into sub-blocks.
    std::vector<std::uint8_t> packed_;
    std::uint64_t bits_ = 0;
    int held_ = 0;
};

}  // namespace linetrail::host
