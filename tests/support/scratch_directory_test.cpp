/*
 * Checks a scratch directory over its whole life, from empty to removed, and that two living at
 * once have separate paths.
 */
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace linetrail::test_support {
namespace {

TEST(ScratchDirectory, IsAFreshDirectoryGoneWithItsFilesAfterAPassingTest) {
    // Declared outside the block so that the path outlives the object whose destructor is being
    // tested.
    std::filesystem::path path;
    {
        ScratchDirectory scratch;
        path = scratch.path();
        ASSERT_TRUE(std::filesystem::is_directory(path));
        EXPECT_TRUE(scratch.names().empty());
        EXPECT_EQ(std::filesystem::path(scratch.file("b.txt")).parent_path(), path);
        std::ofstream(scratch.file("b.txt")) << "b";
        // A directory with a file in it makes the removal prove itself recursive, and shows that
        // names() lists `a` without descending into it.
        std::filesystem::create_directory(scratch.file("a"));
        std::ofstream(scratch.file("a/inner.txt")) << "inner";
        EXPECT_EQ(scratch.names(), (std::vector<std::string>{"a", "b.txt"}));
    }
    // This holds only while the test has passed so far: an earlier failed check would make the
    // destructor keep the directory.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ScratchDirectory, TwoAreNeverTheSame) {
    const ScratchDirectory one;
    const ScratchDirectory two;
    EXPECT_NE(one.path(), two.path());
}

}  // namespace
}  // namespace linetrail::test_support
