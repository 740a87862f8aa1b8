// Each way an output can already exist, as a small fixture in a scratch
// folder, written through write_whole_file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "file_contents.h"
#include "host/files/output_file.h"
#include "linetrail_binary.h"
#include "scratch_directory.h"

namespace linetrail::host {
namespace {

namespace fs = std::filesystem;
using test_support::read_bytes;
using test_support::ScratchDirectory;

// Builds the same 16384 bytes on every call, so a case can write one copy and compare the file
// with another. As 7 is odd, 256 neighbouring bytes all differ, and a piece that is lost or
// shifted by a little shows up.
std::vector<std::uint8_t> video_memory_like() {
    std::vector<std::uint8_t> bytes(16384);
    // The cast keeps the low eight bits: byte 36 is 36 * 7 + 3 = 255, and byte 37 is 262, which
    // wraps to 6.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// A missing file reads as empty, so comparing with the expected text also covers its existence.
std::string text_of(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares the text stored in the link, not the file it leads to, so the target has to be given
// exactly as it was planted, for example "victim" and not a full path.
bool is_link_to(const std::string& link, const std::string& target) {
    std::error_code error;
    return fs::is_symlink(link) && fs::read_symlink(link, error) == target;
}

// Follows links and returns the type bits along with the permissions, so callers mask with 07777
// or use the S_IS macros. If stat fails the expectation is recorded and the result is 0, because
// the structure starts zeroed.
mode_t mode_of(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// A character device like the system's (1,3 is /dev/null, 1,7 /dev/full),
// or the reason it can't be made or opened here.
std::string make_device(const std::string& path, unsigned minor) {
    // Making a device node normally takes privilege, so a refusal here is a reason to skip and not
    // a failure.
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
        return std::string("mknod is not permitted here: ") + std::strerror(errno);
    }
    // A folder mounted with nodev may accept the node and still refuse to open it, so making it is
    // not proof enough. Nothing is written, as a full-like device would refuse that anyway.
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return std::string("device nodes do not open in this folder: ") + std::strerror(errno);
    ::close(fd);
    return {};
}

// One row of the table: plant the fixture, write the output, compare the reason, run the check,
// then compare the folder's listing.
struct Case {
    const char* name;
    // Plants what is there before the write; returns a reason to skip, or empty.
    std::function<std::string(const ScratchDirectory&)> plant;
    // nullptr asks for a name of 256 characters, which the test body builds; Linux file systems
    // commonly allow 255.
    const char* output;  // the name written, in the scratch folder
    // The reason write_whole_file gives, "" for success; "%s" stands for the
    // output's full path.
    const char* reason;
    // Called without a test for null, so a case with nothing more to look at supplies an empty
    // lambda.
    std::function<void(const ScratchDirectory&)> check;
    std::vector<std::string> names_after;  // the folder, sorted
};

// ctest lists a case by its name, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Fills in the first "%s" and returns a reason without one unchanged, so "" still means success.
// The full path is known only once the scratch folder exists, which is why the table can't hold
// it.
std::string with_path(std::string reason, const std::string& path) {
    const std::size_t at = reason.find("%s");
    if (at != std::string::npos) reason.replace(at, 2, path);
    return reason;
}

const Case kCases[] = {
    {"NewFileGetsTheUmaskMode",
     [](const ScratchDirectory&) { return std::string(); },
     "out.bin",
     "",
     [](const ScratchDirectory& s) {
         EXPECT_EQ(read_bytes(s.file("out.bin")), video_memory_like());
         // The mask drops the bits for the file's type, which would otherwise make the value
         // differ from 0640.
         EXPECT_EQ(mode_of(s.file("out.bin")) & 07777, 0640u);  // 0666 less the test's umask 027
     },
     {"out.bin"}},
    {"PlantedSymlinkAtTheOldTemporaryNameIsNotFollowed",
     [](const ScratchDirectory& s) {
         // The temporary stream is closed at the end of the statement, so the text is in the file
         // before the write under test begins.
         std::ofstream(s.file("victim")) << "precious";
         fs::create_symlink("victim", s.file("out.bin.tmp"));
         return std::string();
     },
     "out.bin",
     "",
     [](const ScratchDirectory& s) {
         EXPECT_EQ(text_of(s.file("victim")), "precious");
         EXPECT_TRUE(is_link_to(s.file("out.bin.tmp"), "victim"));
         EXPECT_EQ(read_bytes(s.file("out.bin")), video_memory_like());
     },
     {"out.bin", "out.bin.tmp", "victim"}},
    {"SymlinkOutputStaysALinkAndItsTargetIsReplaced",
     [](const ScratchDirectory& s) {
         fs::create_directory(s.file("real"));
         std::ofstream(s.file("real/screen.bin")) << "old";
         fs::create_symlink("real/screen.bin", s.file("out.bin"));
         return std::string();
     },
     "out.bin",
     "",
     [](const ScratchDirectory& s) {
         EXPECT_TRUE(is_link_to(s.file("out.bin"), "real/screen.bin"));
         EXPECT_EQ(read_bytes(s.file("real/screen.bin")), video_memory_like());
         // names_after lists just the top folder, so the folder behind the link is looked at here.
         EXPECT_EQ(fs::directory_iterator(s.file("real"))->path().filename(), "screen.bin");
     },
     {"out.bin", "real"}},
    {"DanglingSymlinkOutputCreatesItsTarget",
     [](const ScratchDirectory& s) {
         // The target does not exist yet. The write has to create new.bin in the link's folder and
         // leave the link as it is.
         fs::create_symlink("new.bin", s.file("out.bin"));
         return std::string();
     },
     "out.bin",
     "",
     [](const ScratchDirectory& s) {
         EXPECT_TRUE(is_link_to(s.file("out.bin"), "new.bin"));
         EXPECT_EQ(read_bytes(s.file("new.bin")), video_memory_like());
     },
     {"new.bin", "out.bin"}},
    {"ModeSixHundredFileKeepsItsMode",
     [](const ScratchDirectory& s) {
         std::ofstream(s.file("out.bin")) << "old";
         ::chmod(s.file("out.bin").c_str(), 0600);
         return std::string();
     },
     "out.bin",
     "",
     [](const ScratchDirectory& s) {
         // A new file would get 0640 under this fixture's umask, so 0600 shows that the mode came
         // from the file replaced.
         EXPECT_EQ(mode_of(s.file("out.bin")) & 07777, 0600u);
         EXPECT_EQ(read_bytes(s.file("out.bin")), video_memory_like());
     },
     {"out.bin"}},
    {"NullLikeDeviceIsWrittenAndStaysADevice",
     [](const ScratchDirectory& s) { return make_device(s.file("null"), 3); },
     "null",
     "",
     [](const ScratchDirectory& s) { EXPECT_TRUE(S_ISCHR(mode_of(s.file("null")))); },
     {"null"}},
    {"FullLikeDeviceIsAnErrorAndStaysADevice",
     [](const ScratchDirectory& s) { return make_device(s.file("full"), 7); },
     "full",
     "cannot write '%s': No space left on device",
     [](const ScratchDirectory& s) { EXPECT_TRUE(S_ISCHR(mode_of(s.file("full")))); },
     {"full"}},
    {"FifoWithNoReaderIsRefusedWithoutWaiting",
     [](const ScratchDirectory& s) {
         ::mkfifo(s.file("fifo").c_str(), 0600);
         // Opening a fifo for writing normally blocks until somebody reads, so a write that did
         // not refuse at once would hang the test.
         return std::string();
     },
     "fifo",
     "nothing is reading from '%s'",
     [](const ScratchDirectory&) {},
     {"fifo"}},
    {"FolderNamedLikeATemporaryPattern",
     [](const ScratchDirectory& s) {
         // Functions such as mkstemp fill in a run of X characters in a template. The folder's own
         // name must not be mistaken for that part when a temporary is made inside it.
         fs::create_directory(s.file("XXXXXX"));
         return std::string();
     },
     "XXXXXX/out.bin",
     "",
     [](const ScratchDirectory& s) {
         EXPECT_EQ(read_bytes(s.file("XXXXXX/out.bin")), video_memory_like());
         EXPECT_EQ(fs::directory_iterator(s.file("XXXXXX"))->path().filename(), "out.bin");
     },
     {"XXXXXX"}},
    {"DirectoryIsRefused",
     [](const ScratchDirectory& s) {
         fs::create_directory(s.file("folder"));
         return std::string();
     },
     "folder",
     "'%s' is a directory",
     [](const ScratchDirectory&) {},
     {"folder"}},
    {"NameTooLongIsRefused",
     [](const ScratchDirectory&) { return std::string(); },
     nullptr,
     "cannot write '%s': File name too long",
     [](const ScratchDirectory&) {},
     {}},
};

// The umask belongs to the whole process, so it is fixed for each case and put back afterwards. It
// is in force while the fixture is planted too.
class OutputFileCase : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { old_mask_ = ::umask(027); }
    void TearDown() override { ::umask(old_mask_); }

  private:
    mode_t old_mask_ = 0;
};

TEST_P(OutputFileCase, LeavesTheFixtureAsACarefulToolWould) {
    const Case& c = GetParam();
    ScratchDirectory scratch;
    // Planting comes before the write, and a reason returned here ends the case as skipped before
    // anything is compared.
    if (const std::string skip = c.plant(scratch); !skip.empty()) GTEST_SKIP() << skip;
    const std::string path =
        c.output != nullptr ? scratch.file(c.output) : scratch.file(std::string(256, 'x'));
    // A mismatch here does not stop the test, so the folder is still examined after an unexpected
    // result.
    EXPECT_EQ(write_whole_file(path, video_memory_like()), with_path(c.reason, path));
    c.check(scratch);
    EXPECT_EQ(scratch.names(), c.names_after);  // no temporary left behind
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OutputFileCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Becomes part of the test's name, so it has to be unique in the
                             // table and free of punctuation.
                             return std::string(info.param.name);
                         });

TEST(OutputFileStreaming, AnAbandonedOutputLeavesTheOldFileAndNoTemporary) {
    ScratchDirectory scratch;
    std::ofstream(scratch.file("trace.txt")) << "old trace";
    OutputFile output;
    ASSERT_EQ(output.open(scratch.file("trace.txt")), "");
    const std::vector<std::uint8_t> half{'0', ' ', 'i', 'n'};
    ASSERT_TRUE(output.write(half));
    // The write has succeeded, yet the old text is still under the name: an open output keeps its
    // bytes elsewhere, and that is what lets abandon drop them.
    EXPECT_EQ(text_of(scratch.file("trace.txt")), "old trace");
    output.abandon();
    EXPECT_EQ(text_of(scratch.file("trace.txt")), "old trace");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"trace.txt"});
}

TEST(OutputFileStreaming, NothingCarriesTheTargetsNameUntilItIsFinished) {
    ScratchDirectory scratch;
    OutputFile output;
    ASSERT_EQ(output.open(scratch.file("trace.txt")), "");
    ASSERT_TRUE(output.write(video_memory_like()));
    // Checked between write and finish, as only finish may give the bytes their name. A reader
    // can't meet a half-written file this way.
    EXPECT_FALSE(fs::exists(scratch.file("trace.txt")));
    ASSERT_EQ(output.finish(), "");
    EXPECT_EQ(read_bytes(scratch.file("trace.txt")), video_memory_like());
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"trace.txt"});
}

TEST(OutputFileStreaming, AFifoWithAReaderGetsEveryByte) {
    ScratchDirectory scratch;
    const std::string fifo = scratch.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the reading end open with no writer present; a blocking open would wait
    // forever in this single thread. It has to come before the write, which is refused when nobody
    // reads.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::vector<std::uint8_t> bytes(4000, 0x5A);  // well within a pipe's buffer
    EXPECT_EQ(write_whole_file(fifo, bytes), "");
    // Twice the size written, so surplus bytes would show up as a count above 4000.
    std::vector<std::uint8_t> got(8000);
    // One read is enough, as the writer is done and all its bytes already wait in the pipe.
    const ssize_t read = ::read(reader, got.data(), got.size());
    ::close(reader);
    ASSERT_EQ(read, 4000);
    got.resize(4000);
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(S_ISFIFO(mode_of(fifo)));
}

TEST(OutputFileIdentity, TwoNamesOfOneFileAreTheSameAndDevicesAreNone) {
    ScratchDirectory scratch;
    std::ofstream(scratch.file("a")) << "x";
    fs::create_symlink("a", scratch.file("b"));
    fs::create_directory(scratch.file("sub"));
    // Resolved from sub, this leads to a file called new beside a, which nobody has created.
    fs::create_symlink("../new", scratch.file("sub/c"));
    // Needed before the comparisons that follow, since two empty identities would also be equal.
    EXPECT_NE(replaced_file_identity(scratch.file("a")), "");
    EXPECT_EQ(replaced_file_identity(scratch.file("a")), replaced_file_identity(scratch.file("b")));
    EXPECT_EQ(replaced_file_identity(scratch.file("sub/../a")), replaced_file_identity(scratch.file("a")));
    // Not there yet: the same by folder and name.
    EXPECT_EQ(replaced_file_identity(scratch.file("sub/c")), replaced_file_identity(scratch.file("new")));
    // A name without a file must still differ from an existing file in the same folder.
    EXPECT_NE(replaced_file_identity(scratch.file("new")), replaced_file_identity(scratch.file("a")));
    // An empty identity means there is no file to replace, so sharing a device is not taken for a
    // clash.
    EXPECT_EQ(replaced_file_identity("/dev/null"), "");
}

}  // namespace
}  // namespace linetrail::host
