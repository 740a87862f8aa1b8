#include "host/recording/gif_lzw.h"

#include <algorithm>

namespace linetrail::host {
namespace {

constexpr int kLargestCodeSize = 12;
constexpr unsigned kCodes = 1u << kLargestCodeSize;

}  // namespace

void GifLzw::start(int min_code_size, int transparent, std::vector<std::uint8_t>& out) {
    out_ = &out;
    min_code_size_ = std::clamp(min_code_size, 2, 8);
    alphabet_bits_ = min_code_size_;
    clear_ = 1u << min_code_size_;
    transparent_ = static_cast<unsigned>(transparent);
    next_.resize(static_cast<std::size_t>(kCodes) << alphabet_bits_);
    bits_ = 0;
    held_ = 0;
    in_block_ = 0;
    empty_ = true;
    out.push_back(static_cast<std::uint8_t>(min_code_size_));
    start_over();
    put(clear_);
}

void GifLzw::start_over() {
    // The roots' rows; a new code's row is emptied as the code is made.
    std::fill_n(next_.begin(), static_cast<std::size_t>(clear_) << alphabet_bits_, std::uint16_t{0});
    code_size_ = min_code_size_ + 1;
    next_code_ = clear_ + 2;
}

void GifLzw::add(const std::uint8_t* now, const std::uint8_t* before, int count,
                 const std::uint16_t* as_changed, const std::uint16_t* as_unchanged) {
    int i = 0;
    if (empty_ && count > 0) {
        const std::uint16_t pixel =
            before == nullptr || now[0] != before[0] ? as_changed[now[0]] : as_unchanged[now[0]];
        prefix_ = (pixel & kEither) != 0 ? transparent_ : pixel;
        empty_ = false;
        i = 1;
    }
    // The string being built stays in a register: the loop's one chain of
    // dependent loads is the table look-up.
    unsigned prefix = prefix_;
    const std::uint16_t* const table = next_.data();
    const int alphabet_bits = alphabet_bits_;
    const unsigned transparent = transparent_;
    for (; i < count; ++i) {
        const std::uint8_t number = now[i];
        const std::uint16_t pixel =
            before == nullptr || number != before[i] ? as_changed[number] : as_unchanged[number];
        const std::size_t base = static_cast<std::size_t>(prefix) << alphabet_bits;
        unsigned value = pixel;
        if ((pixel & kEither) != 0) {
            // Transparent when that goes on with the string, else its own
            // colour when that does; a new string starts transparent, the
            // reading most of its neighbours share.
            value = transparent;
            if (const unsigned as_transparent = table[base + transparent]) {
                prefix = as_transparent;
                continue;
            }
            if (const unsigned as_own = table[base + (pixel & 0xFF)]) {
                prefix = as_own;
                continue;
            }
        } else if (const unsigned found = table[base + value]) {
            prefix = found;
            continue;
        }
        prefix_ = prefix;
        add_code(base + value);
        prefix = value;
    }
    prefix_ = prefix;
}

void GifLzw::add_code(std::size_t slot) {
    put(prefix_);
    if (next_code_ < kCodes) {
        next_[slot] = static_cast<std::uint16_t>(next_code_);
        std::fill_n(next_.begin() + static_cast<std::ptrdiff_t>(next_code_ << alphabet_bits_),
                    std::size_t{1} << alphabet_bits_, std::uint16_t{0});
        ++next_code_;
        if (next_code_ > (1u << code_size_) && code_size_ < kLargestCodeSize) ++code_size_;
    }
    if (next_code_ == kCodes) {
        put(clear_);
        start_over();
    }
}

void GifLzw::finish() {
    if (!empty_) put(prefix_);
    put(clear_ + 1);  // the end of the data
    if (held_ > 0) put_byte(static_cast<std::uint8_t>(bits_));
    if (in_block_ > 0) close_block();
    out_->push_back(0);
}

void GifLzw::put(unsigned code) {
    bits_ |= static_cast<std::uint64_t>(code) << held_;
    held_ += code_size_;
    while (held_ >= 8) {
        put_byte(static_cast<std::uint8_t>(bits_));
        bits_ >>= 8;
        held_ -= 8;
    }
}

void GifLzw::put_byte(std::uint8_t value) {
    if (in_block_ == 0) {
        block_start_ = out_->size();
        out_->push_back(0);
    }
    out_->push_back(value);
    if (++in_block_ == 255) close_block();
}

void GifLzw::close_block() {
    (*out_)[block_start_] = static_cast<std::uint8_t>(in_block_);
    in_block_ = 0;
}

}  // namespace linetrail::host
