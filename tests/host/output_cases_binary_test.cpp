// The built `linetrail` writing its outputs over what a user (or someone
// else) left in the folder, each case a small fixture made by a shell script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "file_contents.h"
#include "linetrail_binary.h"
#include "scratch_directory.h"

namespace linetrail::host {
namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::ScratchDirectory;

// A script that exits with this status could not make its fixture here.
constexpr int kCannotMakeFixture = 77;

// A file that can't be opened gives an empty string, not an error, so a missing output shows up as
// a failed comparison. With substr(1, 3) on that empty string, std::out_of_range is thrown
// instead, which GoogleTest by default also reports as a failure.
std::string text_of(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds one option of the form --keys=1:a,2:a,...,200:a, with one entry per step. The run that
// uses it stops after 300 steps, so all 200 entries fall inside the run.
std::string many_keys() {
    std::string keys = "--keys=";
    for (int step = 1; step <= 200; ++step) {
        // The comma goes in front of an entry from the second on, which leaves no empty entry at
        // either end of the list.
        if (step > 1) keys += ',';
        keys += std::to_string(step);
        keys += ":a";
    }
    return keys;
}

// The double quotes are part of the shell text, so a binary path with spaces stays one word. There
// is no trailing space: a case adds its options with a leading one. The cases table joins these
// strings while it is being initialised, so they have to stay defined above it in this file.
const std::string kRun = "\"$LINETRAIL\" --display=none --clock=00:00:00 --stop-after=1";
// About 5 KB of trace: a line for each of 200 key reads, and more.
const std::string kLongTraceRun =
    std::string("\"$LINETRAIL\" --display=none --clock=00:00:00 --stop-after=300 ").append(many_keys());

// Ten frames of a recording, and a recording of 3000 steps: some tens of
// kilobytes.
const std::string kRecordRun = "\"$LINETRAIL\" --display=none --clock=00:00:37 --stop-after=60";
// At the rate of the shorter recording (60 steps for ten frames) this makes 500 frames, well past
// the 2 blocks that `ulimit -f 2` allows. Shells count a block as 512 or 1024 bytes, so the limit
// is 1 or 2 KB.
const std::string kLongRecordRun = "\"$LINETRAIL\" --display=none --clock=00:00:37 --stop-after=3000";

// Checks the two ends, not the frames between: a GIF closes with the trailer byte 0x3B, which is
// ';' in ASCII, and a file cut off part-way would normally lack it.
bool is_whole_gif(const std::string& text) {
    return text.starts_with("GIF89a") && text.ends_with(";");
}

// A RIFF WEBP file whose length field says all of it is there.
bool is_whole_webp(const std::string& text) {
    // The fixed header takes 12 bytes: "RIFF", a four-byte length, "WEBP". Testing the size first
    // keeps the reads at offsets 4 to 11 inside the string.
    if (text.size() < 12 || !text.starts_with("RIFF") || text.substr(8, 4) != "WEBP") return false;
    std::uint32_t length = 0;
    // The length is little-endian, so the loop goes from offset 7 down to offset 4. Bytes 24 01 00
    // 00 (hex) give 0, 0, 1, then 0x124, which is 292. Without the cast, a byte of 0x80 or more
    // could sign-extend and spoil the upper bits.
    for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(text[4 + i]);
    // RIFF's length leaves out the tag and the length field itself, 8 bytes in all: a length of
    // 292 belongs to a file of 300 bytes. Missing or extra bytes at the end both fail.
    return length + 8 == text.size();
}

// Runs what follows as the user nobody, when root can and nobody may run the
// binary where it was built.
const std::string kAsNobody =
    "[ \"$(id -u)\" = 0 ] && command -v runuser >/dev/null || exit 77; chmod 755 .; "
    "runuser -u nobody -- test -x \"$LINETRAIL\" || exit 77; runuser -u nobody -- ";

// As root, with runuser: a folder anyone may write in (sticky, as /tmp is),
// a file of root's beside it, and `link` in the folder pointing at it,
// planted by nobody.
const std::string kNobodysLinkInASharedFolder =
    "[ \"$(id -u)\" = 0 ] && command -v runuser >/dev/null || exit 77; chmod 755 .; "
    "mkdir shared; chmod 1777 shared; echo precious > victim; "
    "runuser -u nobody -- ln -s ../victim shared/shot.png || exit 77; ";

// Runs `run` in the background (with SIGQUIT and SIGINT at their default
// action, which the shell takes away from background jobs), waits (up to two
// minutes) for the named temporary of its output to be there, then sends it
// `signal` and exits with its status, quietly.
std::string signalled_once_its_temporary_is_there(const std::string& run, const std::string& signal) {
    // `env` replaces itself with the binary, so $! is the process to signal. 1200 tries 0.1 s
    // apart make the two minutes; after that the signal is sent anyway. The temporary's name
    // starts with a dot, hence `ls -A`. `wait` comes last so that its status, 128 plus the signal
    // number, becomes the script's, and its redirection keeps the shell's own notice about a
    // killed job out of the compared standard error.
    return "env --default-signal=QUIT,INT LINETRAIL_NAMED_TEMPORARIES=1 " + run +
           " & pid=$!; for i in $(seq 1200); do ls -A | grep -q '^[.]linetrail-' && break; sleep 0.1; done; "
           "kill -" +
           signal + " $pid; { wait $pid; } 2>/dev/null";
}

// With no --stop-after, the run goes on until a signal ends it, so the signal can't arrive after a
// normal finish. The output name is fixed here, and the case that ends with TERM looks for this
// r.gif.
const std::string kEndlessRecording = "\"$LINETRAIL\" --display=none --clock=00:00:37 --record=r.gif";

// One row of the table. `check` may be null when status and standard error say enough. `name`
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct Case {
    const char* name;
    std::string script;  // run in the scratch folder
    int exit_status;
    std::string errors;  // standard error, whole
    std::function<void(const ScratchDirectory&, const RunResult&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it, a failing case would be described by a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// What a run that dies of a signal before it could write its recording says.
const std::string kRecordingNotWritten =
    "linetrail: ended by a signal before the run could finish; not written: --record\n";

// Expected statuses: 0 for success, 1 when an output could not be produced or written, 2 when the
// command line or an output path is refused, 128 plus the number for a death by signal. A script's
// last command supplies the status, so the run comes last or its status is saved and passed on.
// Where a fixture sets both an owner and set-id bits, chown comes before chmod, because chown can
// clear those bits.
const Case kCases[] = {
    {"PlantedSymlinkAtTheOldTemporaryName",
     "echo precious > victim; ln -s victim shot.png.tmp; " + kRun + " --snapshot=shot.png", 0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         // Had the run written through shot.png.tmp, the image would have landed in this file.
         EXPECT_EQ(text_of(s.file("victim")), "precious\n");
         EXPECT_TRUE(fs::is_symlink(s.file("shot.png.tmp")));
         // A PNG starts with the byte 0x89 followed by the letters "PNG", so the letters are read
         // from offset 1.
         EXPECT_EQ(text_of(s.file("shot.png")).substr(1, 3), "PNG");
         // The whole list is compared, so an extra file that names() reports fails the case as
         // surely as a missing one.
         EXPECT_EQ(s.names(), (std::vector<std::string>{"shot.png", "shot.png.tmp", "victim"}));
     }},
    {"SymlinkOutputStaysALink", "echo old > real.bin; ln -s real.bin link.bin; " + kRun + " --vram=link.bin",
     0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         // Renaming a finished file over link.bin itself would leave a regular file here; the link
         // has to be resolved first and its target replaced.
         EXPECT_TRUE(fs::is_symlink(s.file("link.bin")));
         // The old content was 4 bytes, "old" and a newline, so a size of 16384 shows that the
         // dump reached the link's target.
         EXPECT_EQ(fs::file_size(s.file("real.bin")), 16384u);
     }},
    {"ModeSixHundredFileKeepsItsMode", "echo old > v.bin; chmod 600 v.bin; " + kRun + " --vram=v.bin", 0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         // A file newly created in place of the old one would take its mode from the umask, so the
         // old mode has to be carried over. The comparison is exact: an added group or other bit
         // fails too.
         EXPECT_EQ(fs::status(s.file("v.bin")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
         EXPECT_EQ(fs::file_size(s.file("v.bin")), 16384u);
     }},
    {"NullLikeDeviceStaysADevice",
     "mknod null c 1 3 2>/dev/null && echo >null || exit 77; " + kRun + " --vram=null --snapshot=null", 0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         // Both options name this one device and the run still succeeds, whereas two outputs on
         // one regular file are refused. The script also writes to the node before the run, since
         // mknod can succeed on a file system that won't let devices be opened.
         EXPECT_TRUE(fs::is_character_file(s.file("null")));
         EXPECT_EQ(s.names(), std::vector<std::string>{"null"});
     }},
    {"FullLikeDeviceIsAWriteErrorAndStaysADevice",
     "mknod full c 1 7 2>/dev/null && test -w full || exit 77; " + kRun + " --vram=full", 1,
     "linetrail: --vram: cannot write 'full': No space left on device\n",
     [](const ScratchDirectory& s, const RunResult&) {
         // The fixture is probed with `test -w` and not with a write, because a write to a full
         // device fails even when the node works.
         EXPECT_TRUE(fs::is_character_file(s.file("full")));
         EXPECT_EQ(s.names(), std::vector<std::string>{"full"});
     }},
    {"TwoOutputsOnOnePath", kRun + " --snapshot=a --vram=a", 2,
     "linetrail: --vram: 'a' is the same file as --snapshot's\n",
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_TRUE(s.names().empty()); }},
    {"TwoOutputsOnOnePathThroughALink", "echo old > a; ln -s a b; " + kRun + " --trace=b --snapshot=./a", 2,
     "linetrail: --trace: 'b' is the same file as --snapshot's\n",
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_EQ(text_of(s.file("a")), "old\n"); }},
    {"TraceCutShortByAFileSizeLimitIsDropped", "ulimit -f 2; " + kLongTraceRun + " --trace=t.txt", 1,
     "linetrail: --trace: cannot write 't.txt': File too large\n",
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_TRUE(s.names().empty()); }},
    {"TraceCutShortLeavesTheOldTrace", "echo old > t.txt; ulimit -f 2; " + kLongTraceRun + " --trace=t.txt",
     1, "linetrail: --trace: cannot write 't.txt': File too large\n",
     [](const ScratchDirectory& s, const RunResult&) {
         // The trace is about 5 KB against a limit of 1 or 2 KB, so the write fails part-way. The
         // old text survives only if the new trace isn't written over it in place. The expected
         // status of 1 also means that the run outlives SIGXFSZ, whose default action would kill
         // it.
         EXPECT_EQ(text_of(s.file("t.txt")), "old\n");
         EXPECT_EQ(s.names(), std::vector<std::string>{"t.txt"});
     }},
    {"TraceWithinTheFileSizeLimitIsWhole", "ulimit -f 100; " + kLongTraceRun + " --trace=t.txt", 0, "",
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_GT(fs::file_size(s.file("t.txt")), 1024u); }},
    {"TraceToAFifoWithNoReaderIsRefusedAtOnce", "mkfifo f; " + kRun + " --trace=f", 2,
     "linetrail: --trace: nothing is reading from 'f'\n", nullptr},
    // The reader may not have opened its end yet when the run opens the
    // other: until it has, the run is refused as having none, and tried again.
    {"TraceToAFifoWithAReader",
     "mkfifo f; cat f > got.txt & until out=$(" + kRun +
         " --trace=f 2>&1); do case $out in *'nothing is reading'*) ;; *) echo \"$out\" >&2; exit 1;; esac; "
         "done; wait",
     0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         // The text compared is exactly 27 characters, the start of the first trace line. The
         // script's closing `wait` lets `cat` finish, so got.txt is complete by now.
         EXPECT_EQ(text_of(s.file("got.txt")).substr(0, 27), "0 int10 0F00 0000 0000 0000");
     }},
    {"NameTooLongIsRefusedBeforeTheRun", kRun + " --vram=" + std::string(256, 'x'), 2,
     "linetrail: --vram: cannot write '" + std::string(256, 'x') + "': File name too long\n",
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_TRUE(s.names().empty()); }},
    {"TraceToStandardOutputAsANormalUser", kAsNobody + kRun + " --trace=/dev/stdout", 0, "",
     [](const ScratchDirectory&, const RunResult& run) {
         // Opening /dev/stdout by name can be refused when another user made the pipe or file
         // behind it. Finding the first trace line here shows that the output got through even
         // after the switch from root to nobody.
         EXPECT_EQ(run.out.substr(0, 27), "0 int10 0F00 0000 0000 0000");
     }},
    {"FolderNobodyMayWriteInIsRefusedBeforeTheRun",
     "mkdir locked; chmod 755 locked; " + kAsNobody + kRun + " --vram=locked/v.bin", 2,
     "linetrail: --vram: cannot write in 'locked': Permission denied\n",
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_TRUE(fs::is_empty(s.file("locked"))); }},
    {"HelpToAFullDevice", "\"$LINETRAIL\" --help >/dev/full", 1,
     "linetrail: --help: cannot write to standard output: No space left on device\n", nullptr},
    {"VersionToAFullDevice", "\"$LINETRAIL\" --version >/dev/full", 1,
     "linetrail: --version: cannot write to standard output: No space left on device\n", nullptr},
    {"EmptyValueBeforeAnotherOption", kRun + " --snapshot= --vram=x.bin", 2,
     "linetrail: --snapshot: expected a file name, got ''\n",
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_TRUE(s.names().empty()); }},
    {"EmptyValueBeforeHelp", kRun + " --snapshot= --help", 2,
     "linetrail: --snapshot: expected a file name, got ''\n",
     [](const ScratchDirectory& s, const RunResult& run) {
         EXPECT_TRUE(s.names().empty());
         // Empty output shows that the bad value was reported without the help text being printed
         // as well, although --help follows it.
         EXPECT_EQ(run.out, "");
     }},
    {"OptionTakenForAFileNameIsRefused",
     "\"$LINETRAIL\" --display=none --clock=00:00:00 --vram --stop-after=100", 2,
     "linetrail: --vram: a value is needed; '--stop-after=100' looks like an option (give a value that "
     "starts "
     "with '-' as --vram=VALUE)\n",
     [](const ScratchDirectory& s, const RunResult& run) {
         // Taking the next word as the value would have left a file called --stop-after=100 here,
         // and a run without its stop.
         EXPECT_TRUE(s.names().empty());
         EXPECT_EQ(run.out, "");
     }},
    {"FileNamedLikeAnOptionGivenAttached", kRun + " --vram=-x", 0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         // Attached with '=', a value may start with '-'; the refusal applies to a value given as
         // a separate word.
         EXPECT_EQ(s.names(), std::vector<std::string>{"-x"});
         EXPECT_EQ(fs::file_size(s.file("-x")), 16384u);
     }},
    {"RecordingOnTheSnapshotsFile", "ln -s a.gif a.png; " + kRecordRun + " --snapshot=a.png --record=a.gif",
     2, "linetrail: --record: 'a.gif' is the same file as --snapshot's\n",
     [](const ScratchDirectory& s, const RunResult&) {
         // a.gif doesn't exist, so a.png is a dangling link. The clash has to be found from where
         // the link points, not by comparing two existing files, and neither output may be created
         // on the way.
         EXPECT_EQ(s.names(), std::vector<std::string>{"a.png"});
     }},
    {"RecordingThroughALinkToTheTrace",
     "echo old > a.txt; ln -s a.txt b.gif; " + kRecordRun + " --trace=./a.txt --record=b.gif", 2,
     "linetrail: --record: 'b.gif' is the same file as --trace's\n",
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_EQ(text_of(s.file("a.txt")), "old\n"); }},
    {"RecordingSymlinkStaysALink",
     "echo old > real.gif; ln -s real.gif link.gif; " + kRecordRun + " --record=link.gif", 0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         EXPECT_TRUE(fs::is_symlink(s.file("link.gif")));
         // Reading the target and not the link shows that the recording replaced the old text
         // behind it.
         EXPECT_TRUE(is_whole_gif(text_of(s.file("real.gif"))));
         EXPECT_EQ(s.names(), (std::vector<std::string>{"link.gif", "real.gif"}));
     }},
    {"RecordingOverAModeSixHundredFileKeepsItsMode",
     "echo old > r.gif; chmod 600 r.gif; " + kRecordRun + " --record=r.gif", 0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         EXPECT_EQ(fs::status(s.file("r.gif")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
         EXPECT_TRUE(is_whole_gif(text_of(s.file("r.gif"))));
     }},
    {"RecordingOfARunEndedBeforeItsFirstFrameLeavesTheOldFile",
     "echo old > r.gif; " + kRun + " --record=r.gif", 1,
     "linetrail: --record: the run ended before its first frame (step 6); nothing written\n",
     [](const ScratchDirectory& s, const RunResult&) {
         // The run stops after step 1 and the first frame comes at step 6, so there is nothing to
         // record. An empty recording must not take the place of the old file.
         EXPECT_EQ(text_of(s.file("r.gif")), "old\n");
         EXPECT_EQ(s.names(), std::vector<std::string>{"r.gif"});
     }},
    {"RecordingCutShortByAFileSizeLimitLeavesTheOldFile",
     "echo old > r.gif; ulimit -f 2; " + kLongRecordRun + " --record=r.gif", 1,
     "linetrail: --record: cannot write 'r.gif': File too large\n",
     [](const ScratchDirectory& s, const RunResult&) {
         // The limit is hit in the middle of the recording, after some of it could already have
         // been written, and the old file still has to be whole.
         EXPECT_EQ(text_of(s.file("r.gif")), "old\n");
         EXPECT_EQ(s.names(), std::vector<std::string>{"r.gif"});
     }},
    {"WebpRecordingOverAModeSixHundredFileKeepsItsMode",
     "echo old > r.webp; chmod 600 r.webp; " + kRecordRun + " --record=r.webp", 0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         EXPECT_EQ(fs::status(s.file("r.webp")).permissions(),
                   fs::perms::owner_read | fs::perms::owner_write);
         // The same run recorded to a .gif name gives a GIF, so the extension in the output's name
         // decides the format. The length field makes this check stricter than the GIF one.
         EXPECT_TRUE(is_whole_webp(text_of(s.file("r.webp"))));
         EXPECT_EQ(s.names(), std::vector<std::string>{"r.webp"});
     }},
    {"WebpRecordingSymlinkStaysALink",
     "echo old > real.webp; ln -s real.webp link.webp; " + kRecordRun + " --record=link.webp", 0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         EXPECT_TRUE(fs::is_symlink(s.file("link.webp")));
         EXPECT_TRUE(is_whole_webp(text_of(s.file("real.webp"))));
     }},
    {"WebpRecordingOfARunEndedBeforeItsFirstFrameLeavesTheOldFile",
     "echo old > r.webp; " + kRun + " --record=r.webp", 1,
     "linetrail: --record: the run ended before its first frame (step 6); nothing written\n",
     [](const ScratchDirectory& s, const RunResult&) {
         EXPECT_EQ(text_of(s.file("r.webp")), "old\n");
         EXPECT_EQ(s.names(), std::vector<std::string>{"r.webp"});
     }},
    {"WebpRecordingCutShortByAFileSizeLimitLeavesTheOldFile",
     "echo old > r.webp; ulimit -f 2; " + kLongRecordRun + " --record=r.webp", 1,
     "linetrail: --record: cannot write 'r.webp': File too large\n",
     [](const ScratchDirectory& s, const RunResult&) {
         EXPECT_EQ(text_of(s.file("r.webp")), "old\n");
         EXPECT_EQ(s.names(), std::vector<std::string>{"r.webp"});
     }},
    {"WebpRecordingToAFullLikeDeviceIsAWriteError",
     "mknod full.webp c 1 7 2>/dev/null && test -w full.webp || exit 77; " + kRecordRun +
         " --record=full.webp",
     1, "linetrail: --record: cannot write 'full.webp': No space left on device\n",
     [](const ScratchDirectory& s, const RunResult&) {
         // The device node is given a .webp name so that the run takes the WebP path. The node
         // must still be there after the failed write, neither removed nor replaced by a regular
         // file.
         EXPECT_TRUE(fs::is_character_file(s.file("full.webp")));
     }},
    {"WebpRecordingInProcIsRefusedBeforeTheRun", kRun + " --record=/proc/x.webp", 2,
     "linetrail: --record: cannot write in '/proc': the kernel's proc file system takes no new files\n",
     nullptr},
    {"LinkAnotherUserPlantedInASharedFolderIsRefusedBeforeTheRun",
     kNobodysLinkInASharedFolder + kRun + " --snapshot=shared/shot.png", 2,
     "linetrail: --snapshot: cannot write 'shared/shot.png': 'shared/shot.png' is another user's link in a "
     "folder anyone may write in\n",
     [](const ScratchDirectory& s, const RunResult&) {
         // The link belongs to nobody, while root owns the sticky folder and does the writing.
         // Following the link would let one user choose which of root's files is overwritten.
         EXPECT_EQ(text_of(s.file("victim")), "precious\n");
         EXPECT_EQ(s.names(), (std::vector<std::string>{"shared", "victim"}));
     }},
    {"LinkOfTheSharedFoldersOwnerIsFollowed",
     kNobodysLinkInASharedFolder + "chown nobody shared; " + kRun + " --snapshot=shared/shot.png", 0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         // The one difference from the refused case is that nobody now owns the folder too. A link
         // whose owner also owns the folder is followed, as under Linux's protected_symlinks rule.
         EXPECT_TRUE(fs::is_symlink(s.file("shared/shot.png")));
         // The image went through the link into the file outside the folder, which is why victim
         // no longer holds its old text.
         EXPECT_EQ(text_of(s.file("victim")).substr(1, 3), "PNG");
     }},
    {"OwnLinkInASharedFolderIsFollowed",
     "mkdir shared; chmod 1777 shared; echo old > real.bin; ln -s ../real.bin shared/v.bin; " + kRun +
         " --vram=shared/v.bin",
     0, "",
     [](const ScratchDirectory& s, const RunResult&) {
         // Here the user who runs the binary made the link, the other condition under which a link
         // in a sticky, world-writable folder is followed.
         EXPECT_TRUE(fs::is_symlink(s.file("shared/v.bin")));
         EXPECT_EQ(fs::file_size(s.file("real.bin")), 16384u);
     }},
    {"RootReplacingAnotherUsersFileKeepsItsOwnerAndSetIdBits",
     "[ \"$(id -u)\" = 0 ] || exit 77; echo old > v.bin; chown nobody v.bin || exit 77; chmod 6751 v.bin; " +
         kRun + " --vram=v.bin; s=$?; stat -c '%U %a' v.bin >&2; exit $s",
     0, "nobody 6751\n",
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_EQ(fs::file_size(s.file("v.bin")), 16384u); }},
    {"RecordingInProcIsRefusedBeforeTheRun", kRun + " --record=/proc/x.gif", 2,
     "linetrail: --record: cannot write in '/proc': the kernel's proc file system takes no new files\n",
     nullptr},
    {"SnapshotInSysIsRefusedBeforeTheRun", kRun + " --snapshot=/sys/x.png", 2,
     "linetrail: --snapshot: cannot write in '/sys': the kernel's sysfs file system takes no new files\n",
     nullptr},
    {"NamedTemporaryIsRemovedWhenTheRunDiesOfQuit",
     signalled_once_its_temporary_is_there(kEndlessRecording, "QUIT"), 128 + 3, kRecordingNotWritten,
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_TRUE(s.names().empty()); }},
    {"NamedTemporaryIsRemovedWhenTheRunDiesOfAbort",
     signalled_once_its_temporary_is_there(kEndlessRecording, "ABRT"), 128 + 6, kRecordingNotWritten,
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_TRUE(s.names().empty()); }},
    {"NamedTemporaryIsRemovedWhenTheRunDiesOfUsr1",
     signalled_once_its_temporary_is_there(kEndlessRecording, "USR1"), 128 + 10, kRecordingNotWritten,
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_TRUE(s.names().empty()); }},
    {"NamedTemporaryIsRemovedWhenTheRunDiesOfPipe",
     signalled_once_its_temporary_is_there(kEndlessRecording, "PIPE"), 128 + 13, kRecordingNotWritten,
     [](const ScratchDirectory& s, const RunResult&) { EXPECT_TRUE(s.names().empty()); }},
    {"NamedTemporaryOfAStoppedEndlessRecordingBecomesTheRecording",
     signalled_once_its_temporary_is_there(kEndlessRecording, "TERM"), 128 + 15, "",
     [](const ScratchDirectory& s, const RunResult&) {
         // TERM ends an endless recording in an orderly way: the frames so far are completed and
         // put under the final name, and standard error stays empty. The status is still 143 (128
         // + 15), so a caller can tell that the run was stopped. QUIT, ABRT, USR1 and PIPE instead
         // drop the recording and say so.
         EXPECT_EQ(s.names(), std::vector<std::string>{"r.gif"});
         EXPECT_TRUE(is_whole_gif(text_of(s.file("r.gif"))));
     }},
    {"RecordingToAFullLikeDeviceIsAWriteError",
     "mknod full.gif c 1 7 2>/dev/null && test -w full.gif || exit 77; " + kRecordRun + " --record=full.gif",
     1, "linetrail: --record: cannot write 'full.gif': No space left on device\n",
     [](const ScratchDirectory& s, const RunResult&) {
         EXPECT_TRUE(fs::is_character_file(s.file("full.gif")));
         // No second entry may appear beside the device, such as a regular file holding the
         // recording that could not be delivered.
         EXPECT_EQ(s.names(), std::vector<std::string>{"full.gif"});
     }},
};

class OutputCase : public ::testing::TestWithParam<Case> {};

// Runs one row: make a scratch folder, run the script in it, skip if the fixture could not be
// made, then compare status, standard error and the files left behind.
TEST_P(OutputCase, EndsAsACarefulToolWould) {
    const Case& c = GetParam();
    // Declared before the run and kept to the end of the test, because the row's check still reads
    // the files in it. A new folder per row keeps leftovers of one case out of another's list of
    // names.
    ScratchDirectory scratch;
    // The braces make the script one group behind `cd ... &&`. Without them, a failed cd would
    // skip just the script's first command and run the rest in the wrong folder. The scratch path
    // is in single quotes, so it must not contain one.
    const RunResult run =
        test_support::run_shell_with_linetrail("cd '" + scratch.file("") + "' && { " + c.script + "; }");
    // An unfinished run has no status or output worth comparing, so the test stops here.
    ASSERT_TRUE(run.finished);
    // Tested before the expected status, so 77 can't be used as the expected status of a row.
    if (run.exit_status == kCannotMakeFixture)
        GTEST_SKIP() << "the fixture cannot be made here (mknod, runuser or chown)";
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    // An exact match of all of standard error, so one unexpected warning fails the case. The
    // system's part of a message, such as "File too large", is the C library's wording.
    EXPECT_EQ(run.err, c.errors);
    // A row given nullptr holds an empty std::function, and calling that would throw
    // std::bad_function_call. The check also runs after a failed EXPECT above, so a single run
    // shows the state of the files too.
    if (c.check) c.check(scratch, run);
}

// Gives names such as Binary/OutputCase.EndsAsACarefulToolWould/HelpToAFullDevice, so one row can
// be picked with a test filter; without the name function, rows would be numbered by position.
INSTANTIATE_TEST_SUITE_P(Binary, OutputCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace linetrail::host
