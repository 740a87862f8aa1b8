// scripts/install-deps: the light list `make run` installs holds what the
// program links and nothing the tests, benchmarks, fuzzers, DOS build or web
// page need. What the program links is read from the built program itself,
// and which package provides a library from Debian's own package database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "child_process.h"
#include "test_name.h"

namespace linetrail::test_support {
namespace {

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::stringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::vector<std::string> listed(const std::vector<std::string>& which) {
    std::vector<std::string> arguments{LINETRAIL_INSTALL_DEPS, "--list"};
    arguments.insert(arguments.end(), which.begin(), which.end());
    const RunResult run = run_to_end(arguments);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return words_of(run.out);
}

struct UnwantedPackage {
    const char* what;
    const char* part_of_name;
};

// Part of a package name that marks a tool only the tests, benchmarks,
// fuzzers, DOS build or web page use.
const UnwantedPackage kUnwanted[] = {
    {"GoogleTest", "gtest"},
    {"GoogleMock", "gmock"},
    {"Google Benchmark", "benchmark"},
    {"a browser", "chromium"},
    {"emscripten", "emscripten"},
    {"node", "node"},
    {"npm", "npm"},
    {"DOSBox", "dosbox"},
    {"the 16-bit build's multilib", "multilib"},
    {"clang and clang-format", "clang"},
    {"LLVM", "llvm"},
    {"lintian", "lintian"},
    {"the screensaver daemon", "xscreensaver"},
    {"libXss for the tests", "libxss"},
    {"Xvfb", "xvfb"},
    {"tmux", "tmux"},
    {"xdotool", "xdotool"},
    {"the X tools", "x11-apps"},
    {"Pillow", "python3"},
    {"desktop-file-validate", "desktop-file-utils"},
    {"appstreamcli", "appstream"},
    {"valgrind", "valgrind"},
    {"bash-completion", "bash-completion"},
    {"the Windows cross-compiler", "mingw"},
    {"Wine", "wine"},
    {"the Windows installer maker", "nsis"},
};

class ProgramList : public testing::TestWithParam<UnwantedPackage> {};

TEST_P(ProgramList, HoldsNoPackageOnlyTheTestsNeed) {
    const std::vector<std::string> packages = listed({"program"});
    ASSERT_FALSE(packages.empty());
    for (const std::string& package : packages) {
        EXPECT_EQ(package.find(GetParam().part_of_name), std::string::npos) << package;
    }
}

INSTANTIATE_TEST_SUITE_P(DependencyList, ProgramList, testing::ValuesIn(kUnwanted),
                         [](const testing::TestParamInfo<UnwantedPackage>& info) {
                             return test_name(std::string("Without_") + info.param.what);
                         });

TEST(DependencyList, TheProgramsPackagesArePartOfTheWholeList) {
    const std::vector<std::string> all = listed({});
    const std::vector<std::string> whole = listed({"all"});
    EXPECT_EQ(all, whole) << "no argument is the whole list";
    const std::set<std::string> everything(all.begin(), all.end());
    EXPECT_EQ(everything.size(), all.size()) << "a package listed twice";
    for (const std::string& package : listed({"program"})) {
        EXPECT_TRUE(everything.count(package)) << package;
    }
}

TEST(DependencyList, TheProgramsPackagesAreInstalledHere) {
    if (!tool_exists("dpkg-query")) GTEST_SKIP() << "needs dpkg-query";
    for (const std::string& package : listed({"program"})) {
        const RunResult status = run_to_end({"dpkg-query", "-W", "-f=${Status}", package});
        EXPECT_EQ(status.out, "install ok installed") << package;
    }
}

TEST(DependencyList, AnUnknownListIsRefused) {
    const RunResult run = run_to_end({LINETRAIL_INSTALL_DEPS, "tests"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: "), std::string::npos) << run.err;
}

// The files a library name resolves to, links followed.
std::string real_path(const std::string& path) {
    std::error_code error;
    const auto resolved = std::filesystem::canonical(path, error);
    return error ? "" : resolved.string();
}

TEST(DependencyList, EveryLibraryTheProgramLinksHasItsDevelopmentPackageInTheProgramList) {
    if (!tool_exists("ldd") || !tool_exists("dpkg-query")) GTEST_SKIP() << "needs ldd and dpkg-query";
    // The program's packages and the development packages they bring in
    // turn (libpng-dev brings zlib's), as installed.
    std::vector<std::string> packages = listed({"program"});
    std::set<std::string> seen(packages.begin(), packages.end());
    for (std::size_t next = 0; next < packages.size(); ++next) {
        const RunResult depends = run_to_end({"dpkg-query", "-W", "-f=${Depends}", packages[next]});
        std::string field = depends.out;
        std::replace(field.begin(), field.end(), ',', ' ');
        std::replace(field.begin(), field.end(), '|', ' ');
        for (std::string name : words_of(field)) {
            name = name.substr(0, name.find(':'));
            if (name.size() > 4 && name.compare(name.size() - 4, 4, "-dev") == 0 && seen.insert(name).second)
                packages.push_back(name);
        }
    }
    // What they install as link-time names (libfoo.so), each resolved to the
    // library it stands for.
    std::set<std::string> linkable;
    for (const std::string& package : packages) {
        const RunResult files = run_to_end({"dpkg-query", "--listfiles", package});
        if (files.exit_status != 0) continue;  // not installed: an alternative not chosen
        for (const std::string& file : words_of(files.out)) {
            if (file.size() > 3 && file.compare(file.size() - 3, 3, ".so") == 0) {
                if (const std::string library = real_path(file); !library.empty()) linkable.insert(library);
            }
        }
    }
    const RunResult needed = run_to_end({"ldd", LINETRAIL_BINARY});
    ASSERT_EQ(needed.exit_status, 0) << needed.err;
    // "libpng16.so.16 => /lib/x86_64-linux-gnu/libpng16.so.16 (0x...)"
    std::stringstream lines(needed.out);
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> parts = words_of(line);
        if (parts.size() < 3 || parts[1] != "=>") continue;
        const std::string& name = parts[0];
        // The compiler's own runtimes (the sanitizers' too) and the C
        // library come with g++.
        bool from_the_compiler = false;
        for (const char* runtime :
             {"libc.so", "libm.so", "libstdc++.so", "libgcc_s.so", "libasan.so", "libubsan.so"}) {
            from_the_compiler = from_the_compiler || name.rfind(runtime, 0) == 0;
        }
        if (from_the_compiler) continue;
        // Only what the program names itself; what those libraries bring
        // in turn comes with their packages.
        const RunResult direct =
            run_to_end({"sh", "-c", "readelf -d \"$0\" | grep -F \"[$1]\"", LINETRAIL_BINARY, name});
        if (direct.exit_status != 0) continue;
        EXPECT_TRUE(linkable.count(real_path(parts[2])))
            << name << " (" << parts[2] << ") is linked, "
            << "but no package in the program list installs it as a .so";
        ++checked;
    }
    EXPECT_GE(checked, 5) << "fewer libraries than expected: " << needed.out;
}

}  // namespace
}  // namespace linetrail::test_support
