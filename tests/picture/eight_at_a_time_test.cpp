// Which bytes of two eight-byte words differ, in the order they lie in
// memory: the answers are written as byte positions, so they hold on any
// machine's byte order.
#include "host/picture/eight_at_a_time.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "test_name.h"

namespace linetrail::host {
namespace {

using Bytes = std::array<std::uint8_t, 8>;

// `differing` must not be empty, since the test takes its front() and back(). An empty `before` is
// eight zero bytes, which leaves `now` itself as the marks.
struct WordCase {
    const char* what;
    Bytes now;
    Bytes before;
    std::vector<int> differing;  // the positions that differ, first to last
};

class DifferingBytes : public testing::TestWithParam<WordCase> {};

TEST_P(DifferingBytes, AreFoundInMemoryOrder) {
    const WordCase& c = GetParam();
    // The exclusive or leaves a byte zero just where the two words agree; a differing byte may
    // keep any bits, as 4 against 5 leaves 1.
    std::uint64_t marks = load_eight(c.now.data()) ^ load_eight(c.before.data());
    EXPECT_EQ(first_marked_byte(marks), c.differing.front());
    EXPECT_EQ(last_marked_byte(marks), c.differing.back());
    std::vector<int> found;
    // Taking the first mark off each time walks the positions upwards, 0, 3, 7 for "three apart",
    // and ends when the word is zero.
    while (marks != 0) {
        found.push_back(first_marked_byte(marks));
        marks = without_byte(marks, found.back());
    }
    EXPECT_EQ(found, c.differing);
}

INSTANTIATE_TEST_SUITE_P(
    Words, DifferingBytes,
    testing::Values(WordCase{"the first byte", {1, 0, 0, 0, 0, 0, 0, 0}, {}, {0}},
                    WordCase{"the last byte", {0, 0, 0, 0, 0, 0, 0, 0x80}, {}, {7}},
                    WordCase{
                        "one bit of a middle byte", {5, 5, 5, 4, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5, 5, 5}, {3}},
                    WordCase{"three apart", {9, 0, 0, 7, 0, 0, 0, 0xFF}, {}, {0, 3, 7}},
                    WordCase{"every byte", {1, 2, 3, 4, 5, 6, 7, 8}, {}, {0, 1, 2, 3, 4, 5, 6, 7}}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

// The inputs have the top bit alone (0x80), all but it (0x7F), or one lower bit (1, 0x40). Each
// must give exactly 0x80, and the zeros beside them must stay zero.
TEST(NonzeroBytes, MarkEachByteThatIsNotZeroByItsTopBitAlone) {
    const Bytes bytes{0, 1, 0x7F, 0x80, 0, 0xFF, 0x40, 0};
    const std::uint64_t marks = nonzero_bytes(load_eight(bytes.data()));
    // Copied back to bytes, the marks can be compared by position whatever the byte order.
    Bytes marked;
    std::memcpy(marked.data(), &marks, sizeof marks);
    EXPECT_EQ(marked, (Bytes{0, 0x80, 0x80, 0x80, 0, 0x80, 0x80, 0}));
}

TEST(LoadEight, ReadsAtAnyAlignment) {
    const std::array<std::uint8_t, 16> bytes{0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The 7 lies at index 3, so a word loaded from offset 1 has it at position 2. At least three
    // of these four neighbouring offsets are not multiples of eight in memory.
    for (int offset = 0; offset <= 3; ++offset) {
        const std::uint64_t word = load_eight(bytes.data() + offset);
        EXPECT_EQ(first_marked_byte(word), 3 - offset) << offset;
    }
}

}  // namespace
}  // namespace linetrail::host
