// An output replaced whole is synced before its new name is put in place,
// so a power cut leaves the old file or the whole new one, never an empty
// file under the target's name. Only a power cut would show a missing sync,
// so the order of the system calls is watched from outside, with strace:
// the temporary's last write, its fsync, then the rename over the target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "linetrail_binary.h"
#include "scratch_directory.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

using test_support::ProcessOptions;
using test_support::run_to_end;
using test_support::ScratchDirectory;
using test_support::tool_exists;

struct SyncCase {
    const char* what;
    std::string option;  // the output
    std::string file;    // its name in the scratch folder
    bool named_temporaries;
};

class SyncedBeforeRename : public testing::TestWithParam<SyncCase> {};

TEST_P(SyncedBeforeRename, IsWhatTheSystemCallsShow) {
    const SyncCase& c = GetParam();
    if (!tool_exists("strace")) GTEST_SKIP() << "needs strace (scripts/install-deps installs it)";
    ScratchDirectory scratch;
    const std::string log = scratch.file("calls.log");
    const std::string target = scratch.file(c.file);
    ProcessOptions options = test_support::without_a_desktop();
    if (c.named_temporaries) options.added_environment["LINETRAIL_NAMED_TEMPORARIES"] = "1";
    // The sanitizers' leak check stops the program's threads with ptrace,
    // which strace already holds.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    options.added_environment["ASAN_OPTIONS"] =
        (sanitizer != nullptr ? std::string(sanitizer) + ":" : std::string()) + "detect_leaks=0";
    const auto run =
        run_to_end({"strace", "-f", "-qq", "-o", log, "-e",
                    "trace=openat,write,fsync,fdatasync,linkat,rename,renameat,renameat2", LINETRAIL_BINARY,
                    "--display=none", "--clock=00:00:37", "--stop-after=60", c.option + "=" + target},
                   options);
    ASSERT_TRUE(run.finished);
    if (run.exit_status != 0 && run.err.find("ptrace") != std::string::npos)
        GTEST_SKIP() << "strace cannot trace here: " << run.err;
    ASSERT_EQ(run.exit_status, 0) << run.err;

    std::ifstream in(log);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) {
        // "PID call(...) = result": the pid and the spaces strace pads it
        // with (their number depends on the pid's width) dropped.
        const std::size_t space = line.find(' ');
        const std::size_t call = space == std::string::npos ? 0 : line.find_first_not_of(' ', space);
        calls.push_back(call == std::string::npos ? line : line.substr(call));
    }
    // The rename over the target, and the temporary it renames.
    const std::regex rename_call("^rename(at2?)?\\(.*\"([^\"]*\\.linetrail-[A-Za-z0-9]{6})\", .*\"" +
                                 std::regex_replace(target, std::regex("[.]"), "\\.") + "\".*= 0$");
    std::size_t renamed = calls.size();
    std::string temporary;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        std::smatch match;
        if (std::regex_search(calls[i], match, rename_call)) {
            renamed = i;
            temporary = match[2];
        }
    }
    ASSERT_LT(renamed, calls.size()) << "no rename over the target in:\n" << std::ifstream(log).rdbuf();
    // The temporary's descriptor: the file linked to its name, or opened by it.
    const std::string name = std::regex_replace(temporary, std::regex("[.]"), "\\.");
    const std::regex made("^(linkat\\(AT_FDCWD, \"/proc/self/fd/([0-9]+)\", .*\"" + name +
                          "\"|openat\\(AT_FDCWD, \"" + name + "\", .*= ([0-9]+)$)");
    std::string descriptor;
    for (std::size_t i = 0; i < renamed; ++i) {
        std::smatch match;
        if (std::regex_search(calls[i], match, made)) descriptor = match[2].matched ? match[2] : match[3];
    }
    ASSERT_FALSE(descriptor.empty()) << "the temporary " << temporary << " was never made";
    // After its last write and before the rename, a successful fsync of it.
    std::size_t last_write = 0;
    std::size_t synced = 0;
    for (std::size_t i = 0; i < renamed; ++i) {
        if (calls[i].rfind("write(" + descriptor + ",", 0) == 0) last_write = i;
        if (calls[i].rfind("fsync(" + descriptor + ")", 0) == 0 ||
            calls[i].rfind("fdatasync(" + descriptor + ")", 0) == 0) {
            if (calls[i].find("= 0") != std::string::npos) synced = i;
        }
    }
    EXPECT_GT(synced, last_write) << "no fsync of descriptor " << descriptor << " after its last write ("
                                  << calls[last_write] << ") and before " << calls[renamed];
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SyncedBeforeRename,
    testing::Values(SyncCase{"video memory", "--vram", "v.bin", false},
                    SyncCase{"snapshot", "--snapshot", "s.png", false},
                    SyncCase{"trace", "--trace", "t.txt", false},
                    SyncCase{"recording", "--record", "r.gif", false},
                    SyncCase{"video memory with named temporaries", "--vram", "v.bin", true},
                    SyncCase{"recording with named temporaries", "--record", "r.gif", true}),
    [](const testing::TestParamInfo<SyncCase>& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
