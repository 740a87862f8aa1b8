/*
 * Reads a file whole in binary mode, so bytes come back unchanged; a stream that failed to open is
 * at its end at once, giving an empty result.
 */
#include "file_contents.h"

#include <fstream>
#include <iterator>

namespace linetrail::test_support {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace linetrail::test_support
