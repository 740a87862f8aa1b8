#include "host/recording/gif_lzw.h"

#include <algorithm>

namespace linetrail::host {
namespace {

constexpr int kLargestCodeSize = 12;
constexpr unsigned kCodes = 1u << kLargestCodeSize;
// Pixels read both ways where a string could go on either way: how many
// of the other ways one search comes back to try. More finds little more
// and costs time on every string.
constexpr int kOtherWaysTried = 4;
constexpr std::size_t kLongestSubBlock = 255;

}  // namespace

void GifLzw::start_over() {
    // The roots' rows; a new code's row is emptied as the code is made.
    std::fill_n(next_.begin(), static_cast<std::size_t>(clear_ + 2) << alphabet_bits_, std::uint16_t{0});
    code_size_ = min_code_size_ + 1;
    next_code_ = clear_ + 2;
}

void GifLzw::put(unsigned code) {
    bits_ |= static_cast<std::uint64_t>(code) << held_;
    held_ += code_size_;
    if (held_ >= 32) {
        for (int i = 0; i < 4; ++i) packed_.push_back(static_cast<std::uint8_t>(bits_ >> (8 * i)));
        bits_ >>= 32;
        held_ -= 32;
    }
}

GifLzw::Found GifLzw::longest_from(std::size_t at, unsigned root, bool both_ways) const {
    struct Way {
        unsigned code;
        std::size_t at;
    };
    Way others[kOtherWaysTried];
    int tried = 0;
    int waiting = 0;
    const std::uint16_t* const table = next_.data();
    const int bits = alphabet_bits_;
    const unsigned transparent = transparent_;
    Found best{1, root};
    unsigned code = root;
    std::size_t i = at + 1;
    for (;;) {
        for (; i < count_; ++i) {
            const unsigned value = values_[i];
            const std::size_t row = static_cast<std::size_t>(code) << bits;
            if (either_ != nullptr && either_[i] != 0 && value != transparent) {
                const unsigned as_transparent = table[row + transparent];
                const unsigned as_own = both_ways ? table[row + value] : 0;
                if (as_transparent != 0) {
                    if (as_own != 0 && tried < kOtherWaysTried) {
                        others[waiting++] = {as_own, i + 1};
                        ++tried;
                    }
                    code = as_transparent;
                } else if (as_own != 0) {
                    code = as_own;
                } else {
                    break;
                }
            } else if (const unsigned found = table[row + value]) {
                code = found;
            } else {
                break;
            }
        }
        if (i - at > best.length) best = {i - at, code};
        if (waiting == 0) return best;
        --waiting;
        code = others[waiting].code;
        i = others[waiting].at;
    }
}

void GifLzw::code_image(const std::uint8_t* values, const std::uint8_t* either, std::size_t count,
                        int min_code_size, unsigned transparent, Reading reading, std::vector<std::uint8_t>& out) {
    values_ = values;
    either_ = either;
    count_ = count;
    transparent_ = transparent;
    min_code_size_ = std::clamp(min_code_size, 2, 8);
    alphabet_bits_ = min_code_size_;
    clear_ = 1u << min_code_size_;
    next_.resize(static_cast<std::size_t>(kCodes) << alphabet_bits_);
    packed_.clear();
    bits_ = 0;
    held_ = 0;
    start_over();
    put(clear_);
    const bool both_ways = reading == Reading::longest;

    // Each string is found before the one before it is coded, so that the
    // code that one adds (it and this string's first pixel) can already be
    // part of this one, as a decoder will have it.
    bool have_last = false;
    unsigned last = 0;
    std::size_t i = 0;
    while (i < count) {
        const unsigned value = values[i];
        const bool may_be_transparent = either != nullptr && either[i] != 0 && value != transparent;
        unsigned firsts[2] = {may_be_transparent ? transparent : value, value};
        const int ways = may_be_transparent && both_ways ? 2 : 1;
        Found best{0, 0};
        unsigned first = firsts[0];
        const bool room = have_last && next_code_ < kCodes;
        for (int way = 0; way < ways; ++way) {
            // The code the last string would add with this pixel, for as long as the search runs.
            std::uint16_t* slot = room ? &next_[(static_cast<std::size_t>(last) << alphabet_bits_) + firsts[way]]
                                       : nullptr;
            // (A code already there stays: it goes further.)
            if (slot != nullptr && *slot != 0) slot = nullptr;
            if (slot != nullptr) {
                *slot = static_cast<std::uint16_t>(next_code_);
                std::fill_n(next_.begin() + static_cast<std::ptrdiff_t>(next_code_ << alphabet_bits_),
                            std::size_t{1} << alphabet_bits_, std::uint16_t{0});
            }
            const Found found = longest_from(i, firsts[way], both_ways);
            if (slot != nullptr) *slot = 0;
            if (found.length > best.length) {
                best = found;
                first = firsts[way];
            }
        }
        if (have_last) {
            put(last);
            if (next_code_ < kCodes) {
                // A decoder makes the code whatever the table has; where the
                // string had a code already, that one stays in use.
                std::uint16_t& slot = next_[(static_cast<std::size_t>(last) << alphabet_bits_) + first];
                if (slot == 0) slot = static_cast<std::uint16_t>(next_code_);
                std::fill_n(next_.begin() + static_cast<std::ptrdiff_t>(next_code_ << alphabet_bits_),
                            std::size_t{1} << alphabet_bits_, std::uint16_t{0});
                ++next_code_;
                if (next_code_ > (1u << code_size_) && code_size_ < kLargestCodeSize) ++code_size_;
            }
            if (next_code_ == kCodes) {
                // The table is full: start it again, and this string with it.
                put(clear_);
                start_over();
                have_last = false;
                continue;
            }
        }
        last = best.code;
        have_last = true;
        i += best.length;
    }
    if (have_last) put(last);
    put(clear_ + 1);  // the end of the data
    while (held_ > 0) {
        packed_.push_back(static_cast<std::uint8_t>(bits_));
        bits_ >>= 8;
        held_ -= 8;
    }

    out.push_back(static_cast<std::uint8_t>(min_code_size_));
    for (std::size_t at = 0; at < packed_.size(); at += kLongestSubBlock) {
        const std::size_t length = std::min(kLongestSubBlock, packed_.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), packed_.begin() + static_cast<std::ptrdiff_t>(at),
                   packed_.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    out.push_back(0);
}

}  // namespace linetrail::host
