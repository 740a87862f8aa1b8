// The LZW compression of a GIF image's pixels, with direct code tables: the
// alphabet is a handful of colours, so "the string `code` followed by pixel
// `p`" is one array look-up instead of a hash probe. With four colours or
// fewer a second table goes two pixels a look-up, which halves the chain of
// dependent loads that sets the pace, and a string that starts in a run of
// one colour jumps straight to the longest code of that run it can take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace linetrail::host {

class GifLzw {
  public:
    // Appends one image's data to `out`: the code size byte, the codes in
    // sub-blocks, the terminator. Each pixel is below 2^min_code_size (2 to 8).
    void code_image(const std::uint8_t* pixels, std::size_t count, int min_code_size,
                    std::vector<std::uint8_t>& out);

  private:
    template <bool kPairs>
    void code_pixels(const std::uint8_t* pixels, std::size_t count);
    template <bool kPairs>
    void make_code(unsigned prefix, unsigned pixel);
    void put(unsigned code);
    void start_over();

    // next_[code << alphabet_bits_ | pixel]: the code of that string, 0 for none.
    std::vector<std::uint16_t> next_;
    // pairs_[code << 2 * alphabet_bits_ | first << alphabet_bits_ | second]:
    // the same two pixels on; the clear code's row holds the strings of two
    // pixels. With each code, the code it was made from and its last pixel.
    std::vector<std::uint16_t> pairs_;
    std::vector<std::uint16_t> parent_;
    std::vector<std::uint8_t> last_;
    // Runs of one colour, most of a frame, in one step: the length of the
    // run each code is (0: it is not one), the codes of each colour's runs
    // by length, and the longest of them.
    std::vector<std::uint16_t> run_of_;
    std::vector<std::uint16_t> runs_;
    std::uint16_t longest_run_[4] = {};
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
