// The .COM file itself: a flat image small enough to load anywhere, with
// nothing in it that a 386 or 486SX without a maths coprocessor cannot run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_name.h"

namespace {

using linetrail::test_support::run_to_end;
using linetrail::test_support::RunResult;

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

// Prefixes that may come before an opcode: segment overrides, operand and
// address size, lock and repeat.
bool is_prefix(unsigned byte) {
    constexpr std::array<unsigned, 11> kPrefixes{0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65,
                                                 0x66, 0x67, 0xF0, 0xF2, 0xF3};
    return std::find(kPrefixes.begin(), kPrefixes.end(), byte) != kPrefixes.end();
}

// Every coprocessor instruction starts with one of the escape opcodes D8h
// to DFh; WAIT (9Bh) waits for a coprocessor.
bool is_x87_opcode(unsigned byte) {
    return (byte >= 0xD8 && byte <= 0xDF) || byte == 0x9B;
}

struct ComImage {
    const char* name;
    const char* path;
};

const ComImage kImages[] = {{"LINETRAI.COM", LINETRAIL_COM}, {"HELDRUN.COM", LINETRAIL_HELD_RUN_COM}};

void PrintTo(const ComImage& image, std::ostream* out) {
    *out << image.name;
}

class ComDisassembly : public ::testing::TestWithParam<ComImage> {};

// The whole image disassembled as real-mode code, data included: data that
// happened to look like a coprocessor instruction would show here too, and
// would have to be looked at.
TEST_P(ComDisassembly, HoldsNoMathsCoprocessorInstruction) {
    const RunResult run = run_to_end(
        {LINETRAIL_OBJDUMP, "-D", "-b", "binary", "-m", "i386", "-M", "addr16,data16", GetParam().path});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exit_status, 0) << run.err;

    // "     2f2:\t66 55                \tpush   %ebp"; an instruction too
    // long for one line goes on in lines without the third field.
    std::istringstream lines(run.out);
    std::string line;
    int instructions = 0;
    std::string found;
    while (std::getline(lines, line)) {
        const std::size_t bytes_start = line.find('\t');
        if (bytes_start == std::string::npos || line.find(':') > bytes_start) continue;
        const std::size_t text_start = line.find('\t', bytes_start + 1);
        if (text_start == std::string::npos) continue;
        ++instructions;
        std::istringstream bytes(line.substr(bytes_start + 1, text_start - bytes_start - 1));
        unsigned byte = 0;
        while (bytes >> std::hex >> byte && is_prefix(byte)) {
        }
        if (bytes && is_x87_opcode(byte)) found += line + "\n";
    }
    const auto size = std::filesystem::file_size(GetParam().path);
    EXPECT_GT(instructions, static_cast<int>(size / 8)) << "objdump showed too little of the image:\n"
                                                        << run.out;
    EXPECT_EQ(found, "");
}

INSTANTIATE_TEST_SUITE_P(Images, ComDisassembly, ::testing::ValuesIn(kImages), [](const auto& info) {
    return linetrail::test_support::test_name(info.param.name);
});

}  // namespace
