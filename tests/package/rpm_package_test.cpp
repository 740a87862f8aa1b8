// The RPM, packed from the same install rules as the Debian package: what
// rpmlint says of it, what it names itself, which folders it claims, and the
// program installed from it into an empty root by rpm itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "child_process.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "scratch_directory.h"

namespace linetrail::test_support {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The packages of one name in the package folder: linetrail-<version>-<release>.<arch>.rpm,
// or linetrail_<version>_<arch>.deb.
std::string made_package(const std::string& start, const std::string& end) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(LINETRAIL_PACKAGE_FOLDER, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(start) && name.ends_with(end)) return entry.path().string();
    }
    return "";
}

std::string rpm_path() {
    return made_package("linetrail-" LINETRAIL_VERSION "-", ".rpm");
}

class RpmPackage : public testing::Test {
  protected:
    void SetUp() override {
        if (!tool_exists("rpm") || !tool_exists("rpmbuild"))
            GTEST_SKIP() << "needs rpm and rpmbuild (scripts/install-deps installs rpm)";
        package_ = rpm_path();
        ASSERT_FALSE(package_.empty()) << "no linetrail RPM was made in " LINETRAIL_PACKAGE_FOLDER;
    }
    // What `rpm -qp --queryformat` says of the package.
    std::string query(const std::string& format) const {
        const RunResult run = run_to_end({"rpm", "-qp", "--queryformat", format, package_});
        EXPECT_TRUE(run.finished && run.exit_status == 0) << run.err;
        return run.out;
    }

    std::string package_;
};

TEST_F(RpmPackage, RpmlintFindsNoErrorAndNoWarning) {
    if (!tool_exists("rpmlint")) GTEST_SKIP() << "needs rpmlint";
    const RunResult report = run_to_end({"rpmlint", "--config", LINETRAIL_RPMLINT_CONFIG, package_});
    ASSERT_TRUE(report.finished);
    std::string found;
    for (const std::string& line : lines_of(report.out)) {
        if (line.find(": E: ") != std::string::npos || line.find(": W: ") != std::string::npos)
            found.append(line).append("\n");
    }
    EXPECT_EQ(found, "") << report.out << report.err;
    EXPECT_NE(report.out.find(" 0 errors, 0 warnings"), std::string::npos) << report.out << report.err;
    EXPECT_EQ(report.exit_status, 0);
}

TEST_F(RpmPackage, NamesItsLicenceVendorAndPackagerAndDescribesTheProgram) {
    EXPECT_EQ(query("%{NAME} %{VERSION} %{RELEASE}"), "linetrail " LINETRAIL_VERSION " 1");
    EXPECT_EQ(query("%{LICENSE}"), "MIT");
    EXPECT_EQ(query("%{VENDOR}"), "The linetrail authors");
    EXPECT_NE(query("%{PACKAGER}").find("linetrail maintainers <"), std::string::npos);
    EXPECT_EQ(query("%{SUMMARY}"), "Line trail bouncing across a four-colour PC screen");
    const std::string description = query("%{DESCRIPTION}");
    EXPECT_EQ(description.rfind("Two endpoints bounce around a 320x200 four-colour screen", 0), 0u)
        << description;
    EXPECT_NE(description.find("as a screensaver for xscreensaver"), std::string::npos) << description;
    // The project has no web site: no URL rather than a made-up one.
    EXPECT_EQ(query("%{URL}"), "(none)");
    // Installed where it was built for, as distributions' packages are.
    EXPECT_EQ(query("[%{PREFIXES}]"), "");
}

TEST_F(RpmPackage, TheChangesAreTheDebianChangelogsNotAPlaceholder) {
    const std::string changes = query("[%{CHANGELOGNAME}\n%{CHANGELOGTEXT}\n]");
    EXPECT_EQ(changes.rfind("linetrail maintainers <", 0), 0u) << changes;
    EXPECT_NE(changes.find(" - " LINETRAIL_VERSION "-1\n"), std::string::npos) << changes;
    EXPECT_NE(changes.find("- Screensaver mode: --root draws into the window"), std::string::npos) << changes;
    EXPECT_EQ(changes.find("CPack"), std::string::npos) << changes;
}

// The package's paths as rpm lists them, each with "d " before a folder.
std::vector<std::string> listed_paths(const std::string& listing) {
    std::vector<std::string> paths;
    for (const std::string& line : lines_of(listing)) {
        const std::size_t blank = line.find(' ');
        paths.push_back((line.front() == 'd' ? "d " : "") + line.substr(blank + 1));
    }
    return paths;
}

TEST_F(RpmPackage, HoldsTheDebianPackagesFilesAndClaimsNoFolderButItsOwn) {
    std::set<std::string> files;
    std::set<std::string> folders;
    for (const std::string& path : listed_paths(query("[%{FILEMODES:perms} %{FILENAMES}\n]"))) {
        // rpmbuild's links from the program's build id, as every RPM with a program has.
        if (path.find("/usr/lib/.build-id") != std::string::npos) continue;
        if (path.starts_with("d ")) {
            folders.insert(path.substr(2));
        } else {
            files.insert(path);
        }
    }
    // /usr, /usr/share/icons/hicolor/16x16/apps and the others are the
    // system's and the icon theme's.
    EXPECT_EQ(folders, std::set<std::string>{"/usr/share/doc/linetrail"});

    if (!tool_exists("dpkg-deb")) GTEST_SKIP() << "needs dpkg-deb to compare with the Debian package";
    const std::string deb = made_package("linetrail_" LINETRAIL_VERSION "_", ".deb");
    ASSERT_FALSE(deb.empty()) << "no Debian package in " LINETRAIL_PACKAGE_FOLDER;
    const RunResult listing = run_to_end({"dpkg-deb", "--contents", deb});
    ASSERT_EQ(listing.exit_status, 0) << listing.err;
    std::set<std::string> debian_files;
    for (const std::string& line : lines_of(listing.out)) {
        if (line.empty() || line.front() == 'd') continue;
        std::string path = line.substr(line.find("./") + 1);
        path = path.substr(0, path.find(" -> "));
        debian_files.insert(path);
    }
    EXPECT_EQ(files, debian_files);
    EXPECT_TRUE(files.count("/usr/share/man/man6/linetrail.6.gz")) << "the program's manual page";
}

TEST_F(RpmPackage, InstalledIntoAnEmptyRootItVerifiesAndDrawsWhatTheBuiltProgramDraws) {
    ScratchDirectory scratch;
    const std::string root = scratch.file("root");
    std::filesystem::create_directory(root);
    const std::vector<std::string> rpm{"rpm", "--root", root, "--dbpath", "/var/lib/rpm"};
    // Without its dependencies: the empty root has no C library to satisfy them.
    std::vector<std::string> install = rpm;
    install.insert(install.end(), {"-i", "--nodeps", package_});
    const RunResult installed = run_to_end(install);
    ASSERT_TRUE(installed.finished);
    ASSERT_EQ(installed.exit_status, 0) << installed.out << installed.err;

    std::vector<std::string> verify = rpm;
    verify.insert(verify.end(), {"-V", "--nodeps", "linetrail"});
    const RunResult verified = run_to_end(verify);
    ASSERT_TRUE(verified.finished);
    EXPECT_EQ(verified.exit_status, 0) << verified.out << verified.err;
    EXPECT_EQ(verified.out, "") << "rpm -V found files changed from what the package holds";

    // The daemon's link leads to the program, and both draw the built tree's screen.
    const auto snapshot_of = [&](const std::string& program, const std::string& name) {
        const std::string shot = scratch.file(name);
        const RunResult run = run_to_end(
            {program, "--display=none", "--clock=12:00:37", "--stop-after=5000", "--snapshot=" + shot},
            without_a_desktop());
        EXPECT_TRUE(run.finished && run.exit_status == 0) << program << ": " << run.err;
        return read_file(shot);
    };
    const std::string built = snapshot_of(LINETRAIL_BINARY, "built.png");
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(snapshot_of(root + "/usr/bin/linetrail", "installed.png") == built)
        << "the installed program's snapshot is not the built program's, byte for byte";
    EXPECT_TRUE(snapshot_of(root + "/usr/libexec/xscreensaver/linetrail", "linked.png") == built);
}

}  // namespace
}  // namespace linetrail::test_support
