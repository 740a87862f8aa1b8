// The PNG file written with zlib alone, where libpng is not at hand (the
// Windows build): the chunks are a few lines, the compression is zlib's.
#include <zlib.h>

#include <array>

#include "host/files/png_encoder.h"
#include "host/files/screen_rgb.h"

namespace linetrail::host {
namespace {

void put_be32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(std::vector<std::uint8_t>& file, const char (&type)[5],
               const std::vector<std::uint8_t>& data) {
    put_be32(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    // The check covers the type and the data, not the length.
    const uLong check =
        ::crc32(::crc32(0, nullptr, 0), file.data() + start, static_cast<uInt>(file.size() - start));
    put_be32(file, static_cast<std::uint32_t>(check));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode_png(const pc::Screen& screen, std::string& problem) {
    // Each row: filter type 0 (none), then the row's RGB bytes.
    std::vector<std::uint8_t> rows;
    if (!screen_rgb(screen, 1, rows, problem)) return std::nullopt;
    uLongf packed_size = ::compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (::compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()), 6) != Z_OK) {
        problem = "the picture could not be compressed";
        return std::nullopt;
    }
    packed.resize(packed_size);

    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_be32(header, static_cast<std::uint32_t>(screen.width));
    put_be32(header, static_cast<std::uint32_t>(screen.height));
    // 8 bits a sample, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", packed);
    put_chunk(file, "IEND", {});
    return file;
}

}  // namespace linetrail::host
