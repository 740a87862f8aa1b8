/*
 * Compresses an image's pixels into GIF's LZW codes by lengthening the current string for as long
 * as the tables know a longer one. code_image() sizes the tables, code_pixels() walks the pixels,
 * put() packs each code into packed_ and make_code() records each new string; the packed bytes are
 * then cut into sub-blocks. The tables keep their memory from image to image. A 0 in next_ or
 * pairs_ can mean "none" because code 0 is a string of one pixel, and those tables hold only
 * longer ones.
 */
#include "host/recording/gif_lzw.h"

#include <algorithm>

#include "host/recording/byte_runs.h"

namespace linetrail::host {
namespace {

constexpr int kLargestCodeSize = 12;
constexpr unsigned kCodes = 1u << kLargestCodeSize;
constexpr std::size_t kLongestSubBlock = 255;
// The widest alphabet the pair table is kept for (four colours: 16 entries a code).
constexpr int kPairAlphabetBits = 2;

}  // namespace

// Goes back to the strings of one pixel, where pixel p is code p. clear_ and clear_ + 1 are taken
// by the clear and end codes, so the first new code is clear_ + 2: with four colours 6, in codes 3
// bits wide.
void GifLzw::start_over() {
    // The roots' rows and the clear code's; a new code's rows are emptied as the code is made.
    const auto roots = static_cast<std::size_t>(clear_) + 1;
    std::fill_n(next_.begin(), roots << alphabet_bits_, std::uint16_t{0});
    if (!pairs_.empty()) std::fill_n(pairs_.begin(), roots << (2 * alphabet_bits_), std::uint16_t{0});
    for (unsigned root = 0; root < clear_; ++root) {
        // With the clear code as a root's parent, make_code() files strings of two pixels in
        // pairs_ by the same sum as longer ones.
        parent_[root] = static_cast<std::uint16_t>(clear_);
        last_[root] = static_cast<std::uint8_t>(root);
    }
    if (!pairs_.empty()) {
        for (unsigned root = 0; root < clear_; ++root) {
            run_of_[root] = 1;
            runs_[root * (kCodes + 1) + 1] = static_cast<std::uint16_t>(root);
            longest_run_[root] = 1;
        }
        run_of_[clear_] = run_of_[clear_ + 1] = 0;
    }
    code_size_ = min_code_size_ + 1;
    next_code_ = clear_ + 2;
}

// Fewer than 32 bits are held between calls and a code adds at most 12, so the 64-bit store cannot
// overflow. Codes 4 and then 6 at 3 bits are held as 4 | 6 << 3 = 52.
inline void GifLzw::put(unsigned code) {
    bits_ |= static_cast<std::uint64_t>(code) << held_;
    held_ += code_size_;
    if (held_ >= 32) {
        const std::size_t at = packed_.size();
        packed_.resize(at + 4);
        std::uint8_t* bytes = packed_.data() + at;
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits_ >> (8 * i));
        bits_ >>= 32;
        held_ -= 32;
    }
}

// Files the string `prefix` then `pixel` under the next free code. The caller has just found that
// it has none, which keeps each string to one code and lets a colour's runs grow by one pixel at a
// time.
template <bool kPairs>
inline void GifLzw::make_code(unsigned prefix, unsigned pixel) {
    if (next_code_ < kCodes) {
        const int bits = alphabet_bits_;
        const unsigned code = next_code_;
        next_[(static_cast<std::size_t>(prefix) << bits) + pixel] = static_cast<std::uint16_t>(code);
        // Entries left by an earlier table or image would otherwise pass for strings that begin
        // with this code. Emptying one row here spares start_over() from wiping the whole table.
        std::fill_n(next_.data() + (static_cast<std::size_t>(code) << bits), std::size_t{1} << bits,
                    std::uint16_t{0});
        if constexpr (kPairs) {
            // The new string is two pixels on from the prefix's parent: the prefix's last pixel,
            // then this one.
            const std::size_t from = static_cast<std::size_t>(parent_[prefix]) << (2 * bits) |
                                     static_cast<std::size_t>(last_[prefix]) << bits | pixel;
            pairs_[from] = static_cast<std::uint16_t>(code);
            std::fill_n(pairs_.data() + (static_cast<std::size_t>(code) << (2 * bits)),
                        std::size_t{1} << (2 * bits), std::uint16_t{0});
            parent_[code] = static_cast<std::uint16_t>(prefix);
            last_[code] = static_cast<std::uint8_t>(pixel);
            // Only a run can grow into a run: after 1, 1 (length 2) a further 1 gives 3, while a 2
            // gives 0, and so does anything made from that.
            const unsigned run = run_of_[prefix] != 0 && last_[prefix] == pixel ? run_of_[prefix] + 1u : 0u;
            run_of_[code] = static_cast<std::uint16_t>(run);
            if (run != 0) {
                runs_[pixel * (kCodes + 1) + run] = static_cast<std::uint16_t>(code);
                longest_run_[pixel] = static_cast<std::uint16_t>(run);
            }
        }
        ++next_code_;
        // A reader makes each code one step later than this does, so the width grows only once
        // code 2^code_size_ exists: at 3 bits, making code 7 leaves the width at 3 and making code
        // 8 raises it to 4.
        if (next_code_ > (1u << code_size_) && code_size_ < kLargestCodeSize) ++code_size_;
    }
    if (next_code_ == kCodes) {
        // The table is full: it starts again.
        put(clear_);
        start_over();
    }
}

// `count` must be at least 1, as the first pixel is read at once. Six pixels of colour 0 on a
// fresh four-colour table: 0 goes out and 6 is made for a run of two, 6 goes out and 7 is made for
// three, and 7 covers the last three pixels.
template <bool kPairs>
void GifLzw::code_pixels(const std::uint8_t* pixels, std::size_t count) {
    const int bits = alphabet_bits_;
    const std::uint16_t* next = next_.data();
    const std::uint16_t* pairs = pairs_.data();
    unsigned prefix = pixels[0];
    std::size_t i = 1;
    while (i < count) {
        if constexpr (kPairs) {
            // A string that is a run so far takes as much more of the run as
            // the table has codes for.
            if (const unsigned run = run_of_[prefix]) {
                const unsigned colour = last_[prefix];
                // A colour's runs have a code for each length from 1 to the longest, so any length
                // up to that can be jumped to without a look-up per pixel.
                const std::size_t more =
                    leading_run(pixels + i, std::min<std::size_t>(count - i, longest_run_[colour] - run),
                                static_cast<std::uint8_t>(colour));
                if (more != 0) {
                    prefix = runs_[colour * (kCodes + 1) + run + more];
                    i += more;
                    if (i == count) break;
                }
            }
            // Two pixels a look-up while the string goes on, then perhaps one.
            while (i + 1 < count) {
                const std::size_t at = static_cast<std::size_t>(prefix) << (2 * bits) |
                                       static_cast<std::size_t>(pixels[i]) << bits | pixels[i + 1];
                const unsigned found = pairs[at];
                if (found == 0) break;
                prefix = found;
                i += 2;
            }
            if (i == count) break;
            // Either one pixel is left or no code goes two pixels on. So if this step is taken and
            // pixels remain, the string is known to end there and needs no further look-up.
            if (const unsigned found = next[(static_cast<std::size_t>(prefix) << bits) + pixels[i]]) {
                prefix = found;
                if (++i == count) break;
            }
        } else {
            if (const unsigned found = next[(static_cast<std::size_t>(prefix) << bits) + pixels[i]]) {
                prefix = found;
                ++i;
                continue;
            }
        }
        // The string ends: its code, and a code for it and this pixel.
        put(prefix);
        make_code<kPairs>(prefix, pixels[i]);
        prefix = pixels[i];
        ++i;
    }
    put(prefix);
}

void GifLzw::code_image(const std::uint8_t* pixels, std::size_t count, int min_code_size,
                        std::vector<std::uint8_t>& out) {
    min_code_size_ = std::clamp(min_code_size, 2, 8);
    alphabet_bits_ = min_code_size_;
    clear_ = 1u << min_code_size_;
    const bool by_pairs = alphabet_bits_ <= kPairAlphabetBits;
    next_.resize(static_cast<std::size_t>(kCodes) << alphabet_bits_);
    pairs_.resize(by_pairs ? static_cast<std::size_t>(kCodes) << (2 * alphabet_bits_) : 0);
    parent_.resize(kCodes);
    last_.resize(kCodes);
    run_of_.resize(kCodes);
    runs_.resize(by_pairs ? std::size_t{4} * (kCodes + 1) : 0);
    packed_.clear();
    bits_ = 0;
    held_ = 0;
    start_over();
    put(clear_);
    if (count > 0) {
        if (by_pairs)
            code_pixels<true>(pixels, count);
        else
            code_pixels<false>(pixels, count);
    }
    put(clear_ + 1);  // the end of the data
    // The last byte's unused high bits are 0.
    for (; held_ > 0; held_ -= 8) {
        packed_.push_back(static_cast<std::uint8_t>(bits_));
        bits_ >>= 8;
    }

    out.push_back(static_cast<std::uint8_t>(min_code_size_));
    // A length is one byte and 0 is the terminator, so 600 packed bytes go out as sub-blocks of
    // 255, 255 and 90.
    for (std::size_t at = 0; at < packed_.size(); at += kLongestSubBlock) {
        const std::size_t length = std::min(kLongestSubBlock, packed_.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), packed_.begin() + static_cast<std::ptrdiff_t>(at),
                   packed_.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    out.push_back(0);
}

}  // namespace linetrail::host
