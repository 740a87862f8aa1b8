#include "picture_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_directory.h"

namespace linetrail::test_support {
namespace {

// A picture in the simplest format Pillow reads, written by hand: a binary
// PPM, 3x1, brown, black, brown.
TEST(SummarisePicture, GivesTheSizeAndTheDistinctColours) {
    ScratchDirectory scratch;
    std::ofstream(scratch.file("three.ppm"), std::ios::binary)
        << "P6 3 1 255\n"
        << std::string("\xAA\x55\x00\x00\x00\x00\xAA\x55\x00", 9);
    const auto summary = summarise_picture(scratch.file("three.ppm"));
    ASSERT_TRUE(summary) << "Pillow could not read it (is python3-pil installed?)";
    EXPECT_EQ(summary->width, 3);
    EXPECT_EQ(summary->height, 1);
    EXPECT_EQ(summary->colours, (std::set<std::uint32_t>{0x000000, 0xAA5500}));
}

TEST(SummarisePicture, IsEmptyForAFileThatIsNoPicture) {
    ScratchDirectory scratch;
    std::ofstream(scratch.file("text.png")) << "not a picture at all";
    EXPECT_FALSE(summarise_picture(scratch.file("text.png")));
    EXPECT_FALSE(summarise_picture(scratch.file("missing.png")));
}

}  // namespace
}  // namespace linetrail::test_support
