// The LZW compression of a GIF image's pixels, with a direct code table:
// the alphabet is a handful of colours, so "the string `code` followed by
// pixel `p`" is one array look-up instead of a hash probe.
//
// A pixel can be given as either of two values (kEither: its own colour or
// the transparent index, when it shows the same colour either way); the
// encoder reads such a pixel whichever way goes on with the string it is
// building, so such pixels cost as few codes as they can.
#pragma once

#include <cstdint>
#include <vector>

namespace linetrail::host {

class GifLzw {
  public:
    // Marks a pixel that may be coded as its value or as the transparent index.
    static constexpr std::uint16_t kEither = 0x100;

    // Starts an image's data in `out` (the code size byte): pixels will be
    // values below 2^min_code_size (2 to 8), or `value | kEither`, which may
    // also be read as `transparent`.
    void start(int min_code_size, int transparent, std::vector<std::uint8_t>& out);

    // The next `count` pixels: pixel i is `as_changed[now[i]]` where it
    // differs from `before[i]` (or `before` is null), else
    // `as_unchanged[now[i]]`. Taking a row of the picture and the last one
    // as they are spares a pass over the pixels.
    void add(const std::uint8_t* now, const std::uint8_t* before, int count, const std::uint16_t* as_changed,
             const std::uint16_t* as_unchanged);

    // The last code, the end, the data's terminator.
    void finish();

  private:
    // Codes the string prefix_ and makes the code of it and one pixel more
    // (at next_[slot]).
    void add_code(std::size_t slot);
    void put(unsigned code);
    void put_byte(std::uint8_t value);
    void close_block();
    void start_over();

    std::vector<std::uint8_t>* out_ = nullptr;
    // next_[code << alphabet_bits_ | pixel]: the code of that string, 0 for none.
    std::vector<std::uint16_t> next_;
    int alphabet_bits_ = 2;
    int min_code_size_ = 2;
    unsigned clear_ = 4;
    unsigned transparent_ = 0;
    int code_size_ = 3;
    unsigned next_code_ = 6;
    unsigned prefix_ = 0;
    bool empty_ = true;
    // Codes packed least significant bit first, in sub-blocks of at most 255 bytes.
    std::uint64_t bits_ = 0;
    int held_ = 0;
    std::size_t block_start_ = 0;
    int in_block_ = 0;
};

}  // namespace linetrail::host
