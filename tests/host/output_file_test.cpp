#include "host/files/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "file_contents.h"
#include "scratch_directory.h"

namespace linetrail::host {
namespace {

using test_support::read_bytes;
using test_support::ScratchDirectory;

TEST(OutputFile, WritesTheWholeFileAndLeavesNothingElse) {
    ScratchDirectory scratch;
    const std::string path = scratch.file("vram.bin");
    std::vector<std::uint8_t> bytes(16384);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
    ASSERT_EQ(write_whole_file(path, bytes), "");
    EXPECT_EQ(read_bytes(path), bytes);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"vram.bin"});

    // Writing again replaces it.
    const std::vector<std::uint8_t> shorter{1, 2, 3};
    ASSERT_EQ(write_whole_file(path, shorter), "");
    EXPECT_EQ(read_bytes(path), shorter);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"vram.bin"});
}

TEST(OutputFile, ChecksWhereAFileCanGoWithoutCreatingIt) {
    ScratchDirectory scratch;
    std::ofstream(scratch.file("existing.png")) << "x";
    std::filesystem::create_directory(scratch.file("folder"));
    EXPECT_EQ(check_writable(scratch.file("new.png")), "");
    EXPECT_EQ(check_writable(scratch.file("existing.png")), "");
    EXPECT_EQ(check_writable(scratch.file("folder/new.png")), "");
    const std::string folder = scratch.file("folder");
    EXPECT_EQ(check_writable(folder), "'" + folder + "' is a directory");
    const std::string missing = scratch.file("missing");
    const std::string in_missing = scratch.file("missing/new.png");
    EXPECT_EQ(check_writable(in_missing), "no directory '" + missing + "' for '" + in_missing + "'");
    EXPECT_EQ(check_writable(""), "no file name given");
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"existing.png", "folder"}));
}

TEST(OutputFile, ReportsAFileThatCannotBeWritten) {
    ScratchDirectory scratch;
    EXPECT_NE(write_whole_file(scratch.file("missing/file.bin"), std::vector<std::uint8_t>{1}), "");
    EXPECT_TRUE(scratch.names().empty());
    if (::geteuid() != 0) {  // root may write anywhere
        std::filesystem::create_directory(scratch.file("locked"));
        ::chmod(scratch.file("locked").c_str(), 0500);
        EXPECT_NE(check_writable(scratch.file("locked/file.bin")), "");
        ::chmod(scratch.file("locked").c_str(), 0700);
    }
}

}  // namespace
}  // namespace linetrail::host
