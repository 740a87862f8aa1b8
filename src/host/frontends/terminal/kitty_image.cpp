/*
 * Builds the kitty graphics commands that show a picture, draw over part of it and delete it, and
 * appends them to a string. Pixels are enlarged by repeating them, then compressed, turned into
 * base64 and cut into chunks. The commands share one image id, so an overlay edits the image that
 * the full picture sent before it.
 */
#include "host/frontends/terminal/kitty_image.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace linetrail::host {
namespace {

// The protocol takes at most 4096 bytes of base64 in one command.
constexpr std::size_t kChunk = 4096;

void append_base64(std::string& out, const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // Three bytes make 24 bits, read as four digits of 6 bits: 77, 97, 110 give 19, 22, 5, 46,
        // which is "TWFu".
        const unsigned v = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
        out += kDigits[v >> 18];
        out += kDigits[v >> 12 & 63];
        out += kDigits[v >> 6 & 63];
        out += kDigits[v & 63];
    }
    // One byte left gives two digits and "==", two give three digits and "=": 77 alone becomes
    // "TQ==".
    if (i < size) {
        const unsigned v = data[i] << 16 | (i + 1 < size ? data[i + 1] << 8 : 0);
        out += kDigits[v >> 18];
        out += kDigits[v >> 12 & 63];
        out += i + 1 < size ? kDigits[v >> 6 & 63] : '=';
        out += '=';
    }
}

// `area` of the scaled picture as RGB bytes, row by row.
std::vector<unsigned char> rgb_of(const pc::Screen& screen, int scale_x, int scale_y, PictureRect area) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(area.width) * area.height * 3);
    unsigned char* at = rgb.data();
    for (int y = area.y; y < area.y + area.height; ++y) {
        // Here the area is in scaled pixels and may begin inside a repeated row. With scale_y 2, y
        // 4 and 5 both show row 2: 5 copies 4, unless the area begins at 5 and has nothing above
        // to copy.
        const int row = y / scale_y;
        // A row repeated by the scale is copied, not made again.
        if (y > area.y && row == (y - 1) / scale_y) {
            std::copy(at - static_cast<std::size_t>(area.width) * 3, at, at);
            at += static_cast<std::size_t>(area.width) * 3;
            continue;
        }
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::uint32_t colour = screen.at(x / scale_x, row);
            *at++ = static_cast<unsigned char>(colour >> 16);
            *at++ = static_cast<unsigned char>(colour >> 8);
            *at++ = static_cast<unsigned char>(colour);
        }
    }
    return rgb;
}

// One command with `keys`, its payload `rgb` compressed and cut in chunks.
void append_command(std::string& out, const std::string& keys, const std::vector<unsigned char>& rgb) {
    // The bound is the worst case for the buffer; compress2 then sets compressed_size to the real
    // length, so that and not the vector's size goes into the payload.
    uLongf compressed_size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<unsigned char> compressed(compressed_size);
    // The fastest level: a frame's pixels are long runs of a few colours.
    compress2(compressed.data(), &compressed_size, rgb.data(), static_cast<uLong>(rgb.size()), 1);
    std::string payload;
    append_base64(payload, compressed.data(), compressed_size);
    // An empty payload still gets one command. The keys go in the first chunk only, and m=1 says
    // that more follow: 10000 bytes go as 4096, 4096 and 1808, with m=1, 1 and 0.
    for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
        const bool more = at + kChunk < payload.size();
        out += "\x1b_G";
        if (at == 0) out += keys + ",o=z,q=2,";
        out += more ? "m=1;" : "m=0;";
        out.append(payload, at, kChunk);
        out += "\x1b\\";
    }
}

}  // namespace

void append_kitty_image(const pc::Screen& screen, int scale_x, int scale_y, std::string& out) {
    const PictureRect all{0, 0, screen.width * scale_x, screen.height * scale_y};
    // C=1 keeps the terminal from moving the cursor; s and v are the scaled size, which must match
    // the bytes rgb_of makes.
    append_command(out,
                   "a=T,f=24,i=" + std::to_string(kKittyImageId) + ",p=1,C=1,s=" + std::to_string(all.width) +
                       ",v=" + std::to_string(all.height),
                   rgb_of(screen, scale_x, scale_y, all));
}

void append_kitty_overlay(const pc::Screen& screen, int scale_x, int scale_y, PictureRect area,
                          const std::vector<std::uint8_t>& drawn, std::string& out) {
    // Unlike in rgb_of, the area is in the screen's own pixels and is scaled here, so it begins on
    // a whole row and y % scale_y alone finds the repeats.
    if (area.width <= 0 || area.height <= 0) return;
    const int width = area.width * scale_x;
    const int height = area.height * scale_y;
    // All zero means transparent, so pixels skipped below leave the image as it was.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    unsigned char* at = rgba.data();
    for (int y = 0; y < height; ++y) {
        const int row = area.y + y / scale_y;
        // A row repeated by the scale is copied, not made again.
        if (y % scale_y != 0) {
            std::copy(at - static_cast<std::size_t>(width) * 4, at, at);
            at += static_cast<std::size_t>(width) * 4;
            continue;
        }
        for (int x = 0; x < width; ++x, at += 4) {
            const int column = area.x + x / scale_x;
            // Both drawn and the pixels are indexed over the whole screen, not from the area's
            // corner.
            const std::size_t index = static_cast<std::size_t>(row) * screen.width + column;
            if (drawn[index] == 0) continue;
            const std::uint32_t colour = screen.pixels[index];
            at[0] = static_cast<unsigned char>(colour >> 16);
            at[1] = static_cast<unsigned char>(colour >> 8);
            at[2] = static_cast<unsigned char>(colour);
            at[3] = 0xFF;
        }
    }
    // Frame 1, the image itself, with the overlay blended in: an opaque
    // pixel replaces what was there, a transparent one leaves it.
    append_command(out,
                   "a=f,r=1,f=32,i=" + std::to_string(kKittyImageId) +
                       ",x=" + std::to_string(area.x * scale_x) + ",y=" + std::to_string(area.y * scale_y) +
                       ",s=" + std::to_string(width) + ",v=" + std::to_string(height),
                   rgba);
}

void append_kitty_delete(std::string& out) {
    out += "\x1b_Ga=d,d=I,i=" + std::to_string(kKittyImageId) + ",q=2\x1b\\";
}

}  // namespace linetrail::host
