// The .COM file itself: a flat image small enough to load anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<unsigned char> read_all(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LinetrailCom, IsUnderEightKibibytes) {
    const auto size = std::filesystem::file_size(LINETRAIL_COM);
    RecordProperty("com_bytes", static_cast<int>(size));
    EXPECT_LT(size, 8192u);
}

TEST(LinetrailCom, StartsWithTheStartUpCode) {
    // DOS jumps to the first byte; a flat image made from an ELF file by
    // mistake would start with 7F 'E' 'L' 'F', an MZ executable with 'M' 'Z'.
    const std::vector<unsigned char> image = read_all(LINETRAIL_COM);
    ASSERT_GE(image.size(), 2u);
    EXPECT_EQ(image[0], 0xFC);  // cld, the start-up code's first instruction
    EXPECT_FALSE(image[0] == 'M' && image[1] == 'Z');
}

}  // namespace
