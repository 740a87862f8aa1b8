/*
 * Exercises write_whole_file, check_writable and OutputFile::open on real files, with a fresh
 * ScratchDirectory for each test. An empty string returned means success and any other text is the
 * whole refusal, so the tests compare both that text and the names left in the folder. Refusals
 * come from a table and run through one parameterised test, which puts the same path to
 * check_writable and to open. Cases that need an ordinary user go through as_ordinary_user, which
 * forks when the tests run as root; cases that need root skip themselves otherwise.
 */
#include "host/files/output_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "file_contents.h"
#include "scratch_directory.h"

namespace linetrail::host {
namespace {

namespace fs = std::filesystem;
using test_support::read_bytes;
using test_support::ScratchDirectory;

TEST(OutputFile, WritesTheWholeFileAndLeavesNothingElse) {
    ScratchDirectory scratch;
    const std::string path = scratch.file("vram.bin");
    std::vector<std::uint8_t> bytes(16384);
    // 31 is odd, so the pattern goes through all 256 byte values before it repeats: index 8 gives
    // 248, index 9 gives 279 - 256 = 23. Data cut short, or moved by anything but a multiple of
    // 256 bytes, compares unequal.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
    ASSERT_EQ(write_whole_file(path, bytes), "");
    EXPECT_EQ(read_bytes(path), bytes);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"vram.bin"});

    // Writing again replaces it.
    const std::vector<std::uint8_t> shorter{1, 2, 3};
    // Three bytes over 16384: a tail left from the longer file would show in the comparison.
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
    const std::string path = scratch.file("missing/file.bin");
    // A missing parent folder is refused, not created. The message names the parent first and then
    // the path as it was given.
    EXPECT_EQ(write_whole_file(path, std::vector<std::uint8_t>{1}),
              "no directory '" + scratch.file("missing") + "' for '" + path + "'");
    EXPECT_TRUE(scratch.names().empty());
}

// The user "nobody", for the cases that need an ordinary user when the
// tests run as root (as CI runs them).
std::optional<passwd> nobody() {
    // getpwnam returns storage that a later call may overwrite, hence the copy. The copy's string
    // pointers still lead into that storage, so callers use just the numeric pw_uid and pw_gid.
    const passwd* user = ::getpwnam("nobody");
    if (user == nullptr) return std::nullopt;
    return *user;
}

// `check` as an ordinary user: in a child that gives up root first, when
// we are root; else here, as ourselves.
std::string as_ordinary_user(const std::function<std::string()>& check) {
    if (::geteuid() != 0) return check();
    const auto user = nobody();
    if (!user) return "no user nobody to run as";
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "no pipe";
    // The child works on a copy of this process's memory, so `check` can use what it captured by
    // reference, but whatever it changes there is lost. The answer comes back through the pipe
    // alone.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        // Stays the answer when one of the three calls below fails, so the caller's comparison
        // shows why `check` never ran.
        std::string answer = "could not become nobody";
        // setuid has to come last: once root is given up, the process may no longer change its
        // groups or its gid.
        if (::setgroups(0, nullptr) == 0 && ::setgid(user->pw_gid) == 0 && ::setuid(user->pw_uid) == 0)
            answer = check();
        // Leaving by _exit keeps the child from running the test program's exit handlers, from
        // flushing stdio buffers copied from the parent, and from returning into the test
        // framework as a second run.
        const ssize_t written = ::write(pipe_ends[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::string answer;
    char buffer[512];
    // read gives 0 once no write end is open, which is why the parent closes its own first;
    // otherwise this loop would wait forever. An answer longer than 512 bytes arrives in several
    // pieces.
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, got);
    ::close(pipe_ends[0]);
    // The wait comes after the reading, so a child with a long answer can't be stuck on a full
    // pipe while the parent waits for it to end.
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
}

// Each refusal made before the run, with its whole message; "%s" stands for
// the scratch folder.
struct Refusal {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Plants the fixture in the folder and gives the output's path, or
    // empty to skip (with the reason in `skip`).
    std::function<std::string(const ScratchDirectory&, std::string& skip)> plant;
    // Applies to the check and the open. `plant` itself runs as whoever runs the tests.
    bool as_ordinary_user;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name;
}

// Handles a message that names the folder twice, as the planted link's does. The search starts
// from the beginning after each replacement, so the folder's own path must not contain "%s", or
// the loop would not end.
std::string with_folder(std::string text, const ScratchDirectory& scratch) {
    for (std::size_t at; (at = text.find("%s")) != std::string::npos;)
        text.replace(at, 2, scratch.path().string());
    return text;
}

// A sticky folder anyone may write in, as /tmp is, with a file beside it
// and a link in it to that file, the link owned by nobody.
std::string plant_nobodys_link(const ScratchDirectory& s, std::string& skip) {
    const auto user = nobody();
    if (!user || ::geteuid() != 0) {
        skip = "only root can plant a link of another user's";
        return {};
    }
    // The mode given at creation is cut by the umask; the chmod after it sets 01777 exactly.
    fs::create_directory(s.file("shared"));
    ::chmod(s.file("shared").c_str(), 01777);
    std::ofstream(s.file("victim")) << "precious";
    // A relative target is resolved from the link's own folder, so from shared/ it reaches the
    // victim file beside that folder.
    fs::create_symlink("../victim", s.file("shared/out.bin"));
    // lchown changes the link itself. chown would follow it and give the victim away, leaving the
    // link owned by root.
    if (::lchown(s.file("shared/out.bin").c_str(), user->pw_uid, user->pw_gid) != 0) {
        skip = "lchown is not permitted here";
        return {};
    }
    return s.file("shared/out.bin");
}

// /proc is listed for root and for an ordinary user with one and the same message: the file
// system's reason is given even where a plain "Permission denied" might be expected.
const Refusal kRefusals[] = {
    {"FolderOnlyItsOwnerMayWriteIn",
     [](const ScratchDirectory& s, std::string&) {
         // Nobody may look into the scratch folder, but not write in it.
         ::chmod(s.path().c_str(), 0755);
         return s.file("out.bin");
     },
     true, "cannot write in '%s': Permission denied"},
    {"ReadOnlyFileOfSomeoneElse",
     [](const ScratchDirectory& s, std::string&) {
         ::chmod(s.path().c_str(), 0777);
         // The folder is open to everyone, so its mode would let another user put a new file under
         // this name. The refusal has to come from the file's own mode, 0444.
         std::ofstream(s.file("out.bin")) << "theirs";
         ::chmod(s.file("out.bin").c_str(), 0444);
         return s.file("out.bin");
     },
     true, "cannot write '%s/out.bin': Permission denied"},
    {"FolderOfTheProcFileSystem",
     [](const ScratchDirectory&, std::string&) { return std::string("/proc/x.gif"); }, false,
     "cannot write in '/proc': the kernel's proc file system takes no new files"},
    {"FolderOfTheSysFileSystem",
     [](const ScratchDirectory&, std::string&) { return std::string("/sys/kernel/x.png"); }, false,
     "cannot write in '/sys/kernel': the kernel's sysfs file system takes no new files"},
    {"FolderOfTheProcFileSystemAsAnOrdinaryUser",
     [](const ScratchDirectory&, std::string&) { return std::string("/proc/x.gif"); }, true,
     "cannot write in '/proc': the kernel's proc file system takes no new files"},
    {"LinkAnotherUserPlantedInASharedFolder", plant_nobodys_link, false,
     "cannot write '%s/shared/out.bin': '%s/shared/out.bin' is another user's link in a folder anyone may "
     "write in"},
};

class OutputFileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(OutputFileRefusal, SaysWhyInOneLineAndWritesNothing) {
    const Refusal& r = GetParam();
    ScratchDirectory scratch;
    std::string skip;
    const std::string path = r.plant(scratch, skip);
    if (path.empty()) GTEST_SKIP() << skip;
    // Taken after planting, so the fixture's own files count as already there and only what the
    // check or the open adds would differ.
    const std::vector<std::string> before = scratch.names();
    const auto check = [&path] { return check_writable(path); };
    const std::string expected = with_folder(r.message, scratch);
    EXPECT_EQ(r.as_ordinary_user ? as_ordinary_user(check) : check(), expected);
    // Opening it says the same and still creates nothing.
    const auto open = [&path] {
        // Local to the lambda, so it is destroyed before the names are compared, and inside the
        // child when one was forked.
        OutputFile output;
        return output.open(path);
    };
    EXPECT_EQ(r.as_ordinary_user ? as_ordinary_user(open) : open(), expected);
    EXPECT_EQ(scratch.names(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputFileRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

// Links the kernel follows in a shared folder are followed here too: one's
// own, and the folder owner's.
TEST(OutputFile, FollowsOnesOwnLinkInASharedFolder) {
    ScratchDirectory scratch;
    fs::create_directory(scratch.file("shared"));
    ::chmod(scratch.file("shared").c_str(), 01777);
    std::ofstream(scratch.file("real.bin")) << "old";
    fs::create_symlink("../real.bin", scratch.file("shared/out.bin"));
    ASSERT_EQ(write_whole_file(scratch.file("shared/out.bin"), std::vector<std::uint8_t>{1, 2}), "");
    EXPECT_EQ(read_bytes(scratch.file("real.bin")), (std::vector<std::uint8_t>{1, 2}));
    // The bytes went into real.bin and the link is still a link; a new file renamed over the given
    // path would have replaced it.
    EXPECT_TRUE(fs::is_symlink(scratch.file("shared/out.bin")));
}

TEST(OutputFile, FollowsTheSharedFoldersOwnersLink) {
    ScratchDirectory scratch;
    std::string skip;
    const std::string link = plant_nobodys_link(scratch, skip);
    if (link.empty()) GTEST_SKIP() << skip;
    const auto user = nobody();
    // This is the one difference from the refused case LinkAnotherUserPlantedInASharedFolder:
    // folder and link now have the same owner, so the link is followed.
    ASSERT_EQ(::chown(scratch.file("shared").c_str(), user->pw_uid, user->pw_gid), 0);
    ASSERT_EQ(write_whole_file(link, std::vector<std::uint8_t>{7}), "");
    EXPECT_EQ(read_bytes(scratch.file("victim")), std::vector<std::uint8_t>{7});
}

// Root replacing someone else's file gives the new one to the same owner
// and group, with the same mode, set-id bits too.
TEST(OutputFile, RootReplacingAFileKeepsItsOwnerGroupAndModeBits) {
    const auto user = nobody();
    if (::geteuid() != 0 || !user) GTEST_SKIP() << "only root can give a file away";
    // 06751 carries both set-id bits, 0640 is a plain mode, and 01600 has the sticky bit.
    for (const mode_t mode : {mode_t{06751}, mode_t{0640}, mode_t{01600}}) {
        ScratchDirectory scratch;
        const std::string path = scratch.file("out.bin");
        std::ofstream(path) << "theirs";
        // Owner before mode: on Linux, chown clears the set-id bits of an executable file, so the
        // other order would lose the 06000 part of 06751.
        ASSERT_EQ(::chown(path.c_str(), user->pw_uid, user->pw_gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(write_whole_file(path, std::vector<std::uint8_t>{1, 2, 3}), "");
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, user->pw_uid);
        EXPECT_EQ(status.st_gid, user->pw_gid);
        // The mask drops the file type from st_mode and keeps the permission, set-id and sticky
        // bits.
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(read_bytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    }
}

}  // namespace
}  // namespace linetrail::host

namespace linetrail::host {
namespace {

// A named temporary as a run killed between naming it and renaming it
// leaves one: `age` seconds old.
void leave_temporary(const std::string& path, int age) {
    std::ofstream(path) << "a recording cut off\n";
    // Counts back from the time the write just stamped, so the write must come first: 3600 makes
    // the file look an hour old, 0 leaves it new.
    const auto when = fs::last_write_time(path) - std::chrono::seconds(age);
    fs::last_write_time(path, when);
}

TEST(OutputFile, WritingInAFolderRemovesTheTemporariesDeadRunsLeftThere) {
    ScratchDirectory scratch;
    leave_temporary(scratch.file(".linetrail-aB3xY9"), 3600);  // a dead run's
    leave_temporary(scratch.file(".linetrail-Zz0000"), 3600);  // a live run's: locked
    leave_temporary(scratch.file(".linetrail-fresh1"), 0);     // perhaps being made now
    leave_temporary(scratch.file(".linetrail-abc"), 3600);     // not our name
    leave_temporary(scratch.file(".linetrail-abcdefg"), 3600);
    leave_temporary(scratch.file("linetrail-aB3xY8"), 3600);
    // Has the right form of name but is a link, and a dangling one; it must stay.
    fs::create_symlink("elsewhere", scratch.file(".linetrail-link00"));
    // flock belongs to the open file description, so a lock taken through this descriptor
    // conflicts with another open of the file even within one process. That lets the test play the
    // live run itself.
    const int held = ::open(scratch.file(".linetrail-Zz0000").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_EQ(write_whole_file(scratch.file("v.bin"), std::vector<std::uint8_t>{1, 2, 3}), "");
    ::close(held);
    // Six of the seven planted names stay, beside the new v.bin. Just .linetrail-aB3xY9 goes: old,
    // unlocked, a regular file and named in the right form.
    std::vector<std::string> expected{
        ".linetrail-Zz0000", ".linetrail-abc", ".linetrail-abcdefg", ".linetrail-fresh1", ".linetrail-link00",
        "linetrail-aB3xY8",  "v.bin"};
    std::vector<std::string> names = scratch.names();
    // Both lists are sorted so that the order in which the folder is read doesn't matter.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace linetrail::host
