/*
 * Writes a GIF's blocks byte by byte onto the end of the caller's vector. The calls must follow
 * the file's order: start() once, then start_frame() and put_pixels() for each frame, then
 * finish(). The shared State carries what a later call needs: start() leaves the global table's
 * width for frames without a table of their own, and start_frame() leaves the code width and pixel
 * count that put_pixels() hands to the LZW coder.
 */
#include "host/recording/gif_encoder.h"

#include <algorithm>

#include "host/recording/gif_lzw.h"

namespace linetrail::host {
namespace {

// GIF words go low byte first: 300 becomes 0x2C, 0x01. Bits above the sixteenth are dropped, so
// sizes and delays must stay within 65535.
void put_word(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// `colours` padded with black to 2^bits entries.
void put_table(std::vector<std::uint8_t>& out, std::span<const std::uint32_t> colours, int bits) {
    // Five colours at 3 bits make 8 entries, 24 bytes; colours past 2^bits would be left out.
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const std::uint32_t colour = i < colours.size() ? colours[i] : 0;
        out.push_back(static_cast<std::uint8_t>(colour >> 16));
        out.push_back(static_cast<std::uint8_t>(colour >> 8));
        out.push_back(static_cast<std::uint8_t>(colour));
    }
}

}  // namespace

struct GifEncoder::State {
    std::vector<std::uint8_t>* out;
    GifLzw lzw;
    int global_bits = 1;
    int table_bits = 2;
    std::size_t pixels = 0;
};

GifEncoder::GifEncoder(std::vector<std::uint8_t>& out) : state_(std::make_unique<State>()) {
    // Only the vector's address is kept, so its storage may grow or be emptied between calls, but
    // the vector itself must outlive the encoder.
    state_->out = &out;
}

GifEncoder::~GifEncoder() = default;

bool GifEncoder::start(int width, int height, std::span<const std::uint32_t> colours, int bits,
                       std::string&) {
    std::vector<std::uint8_t>& out = *state_->out;
    static const char kSignature[] = "GIF89a";
    out.insert(out.end(), kSignature, kSignature + 6);
    put_word(out, width);
    put_word(out, height);
    // A global table of 2^bits entries, as many bits of colour resolution.
    out.push_back(static_cast<std::uint8_t>(0x80 | (bits - 1) << 4 | (bits - 1)));
    out.push_back(0);  // background: the first colour
    out.push_back(0);  // square pixels, as far as the file says
    put_table(out, colours, bits);
    // Loop forever: the application extension browsers know, a count of 0.
    static const std::uint8_t kLoopForever[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                                'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    out.insert(out.end(), std::begin(kLoopForever), std::end(kLoopForever));
    state_->global_bits = bits;
    return true;
}

bool GifEncoder::start_frame(int left, int top, int width, int height, int delay, int transparent,
                             std::span<const std::uint32_t> table, int table_bits, std::string&) {
    std::vector<std::uint8_t>& out = *state_->out;
    // Graphic control: left in place (disposal 1), the delay, the transparent index if any.
    out.insert(out.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>(1 << 2 | (transparent < 0 ? 0 : 1))});
    put_word(out, delay);
    // The index byte has a fixed place in the block, so 0 fills it when there is none; the flag
    // bit above tells readers to ignore it.
    out.push_back(static_cast<std::uint8_t>(std::max(transparent, 0)));
    out.push_back(0);
    out.push_back(0x2C);
    put_word(out, left);
    put_word(out, top);
    put_word(out, width);
    put_word(out, height);
    if (!table.empty()) {
        // The size field holds one less than the bits: 3 gives 0x82, a table of 8 entries.
        out.push_back(static_cast<std::uint8_t>(0x80 | (table_bits - 1)));
        put_table(out, table, table_bits);
    } else {
        out.push_back(0);
        table_bits = state_->global_bits;
    }
    // GIF codes start from at least 2 bits, so a two-colour table is still coded as if it had
    // four.
    state_->table_bits = std::max(table_bits, 2);
    state_->pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return true;
}

bool GifEncoder::put_pixels(const std::uint8_t* pixels, std::string&) {
    state_->lzw.code_image(pixels, state_->pixels, state_->table_bits, *state_->out);
    return true;
}

bool GifEncoder::finish(std::string&) {
    state_->out->push_back(0x3B);
    return true;
}

}  // namespace linetrail::host
