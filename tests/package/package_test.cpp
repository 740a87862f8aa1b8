// The Debian package: what it holds, that the program runs from it as
// unpacked, and what Debian's own tools (lintian, man, desktop-file-validate)
// say of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "child_process.h"
#include "test_support.h"

namespace linetrail::testing_support {
namespace {

std::string architecture() {
    const auto printed = run_tool({"dpkg", "--print-architecture"});
    if (!printed) return "";
    return printed->substr(0, printed->find('\n'));
}

std::string package_path() {
    return std::string(LINETRAIL_PACKAGE_FOLDER) + "/linetrail_" + LINETRAIL_VERSION + "_" + architecture() +
           ".deb";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class DebianPackage : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        unpacked_ = new TemporaryDirectory();
        if (tool_exists("dpkg-deb") && std::filesystem::exists(package_path())) {
            run_tool({"dpkg-deb", "-x", package_path(), unpacked_->path()});
        }
    }
    static void TearDownTestSuite() {
        delete unpacked_;
        unpacked_ = nullptr;
    }
    void SetUp() override {
        if (!tool_exists("dpkg-deb")) GTEST_SKIP() << "needs dpkg-deb";
        ASSERT_TRUE(std::filesystem::exists(package_path())) << package_path() << " was not made";
    }
    static std::string unpacked(const std::string& path) { return unpacked_->path() + "/" + path; }

    static TemporaryDirectory* unpacked_;
};

TemporaryDirectory* DebianPackage::unpacked_ = nullptr;

TEST_F(DebianPackage, HoldsTheProgramAndItsDataFilesAndNothingElse) {
    const auto listing = run_tool({"dpkg-deb", "--contents", package_path()});
    ASSERT_TRUE(listing.has_value());
    std::set<std::string> files;
    std::string link;
    for (const std::string& line : lines_of(*listing)) {
        if (line.empty() || line.front() == 'd') continue;  // folders
        const std::size_t at = line.find("./");
        ASSERT_NE(at, std::string::npos) << line;
        std::string path = line.substr(at + 2);
        if (const std::size_t arrow = path.find(" -> "); arrow != std::string::npos) {
            link = path.substr(arrow + 4);
            path = path.substr(0, arrow);
        }
        files.insert(path);
    }
    const std::set<std::string> expected{
        "usr/bin/linetrail",
        "usr/libexec/xscreensaver/linetrail",
        "usr/share/applications/linetrail.desktop",
        "usr/share/applications/screensavers/linetrail.desktop",
        "usr/share/doc/linetrail/changelog.gz",
        "usr/share/doc/linetrail/copyright",
        "usr/share/icons/hicolor/256x256/apps/linetrail.png",
        "usr/share/man/man6/linetrail.6.gz",
        "usr/share/xscreensaver/config/linetrail.xml",
    };
    EXPECT_EQ(files, expected);
    EXPECT_EQ(link, "../../bin/linetrail") << "the daemon's link to the program";
}

TEST_F(DebianPackage, NamesItselfAndTheLibrariesTheProgramNeeds) {
    const auto field = [](const char* name) {
        const auto value = run_tool({"dpkg-deb", "--field", package_path(), name});
        return value ? value->substr(0, value->find('\n')) : std::string();
    };
    EXPECT_EQ(field("Package"), "linetrail");
    EXPECT_EQ(field("Version"), LINETRAIL_VERSION);
    EXPECT_EQ(field("Architecture"), architecture());
    const std::string depends = field("Depends");
    for (const char* library :
         {"libc6", "libstdc++6", "libsdl2-2.0-0", "libpng16-16", "libx11-6", "libxext6"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
    }
}

TEST_F(DebianPackage, TheUnpackedProgramRunsThroughTheDaemonsLinkAndDrawsTheKnownScreen) {
    const std::string version = run_tool({unpacked("usr/bin/linetrail"), "--version"}).value_or("");
    EXPECT_EQ(version, std::string("linetrail ") + LINETRAIL_VERSION + "\n");

    TemporaryDirectory scratch;
    const std::string shot = scratch.path() + "/shot.png";
    int status = -1;
    run_tool({"env", "-u", "DISPLAY", unpacked("usr/libexec/xscreensaver/linetrail"), "--display=none",
              "--clock=12:00:37", "--stop-after=5000", "--snapshot=" + shot},
             &status);
    ASSERT_EQ(status, 0);
    std::string problem;
    const auto made = host::testing_support::read_png(shot, problem);
    ASSERT_GT(made.width, 0) << problem;
    const auto known = host::testing_support::read_png(
        std::string(LINETRAIL_GOLDEN_CASES) + "/seconds37_step5000/baseline.png", problem);
    ASSERT_GT(known.width, 0) << problem;
    EXPECT_EQ(made.width, known.width);
    EXPECT_EQ(made.height, known.height);
    EXPECT_TRUE(made.pixels == known.pixels) << "the packaged program drew another screen";
}

TEST_F(DebianPackage, LintianFindsNoError) {
    if (!tool_exists("lintian")) GTEST_SKIP() << "needs lintian";
    const auto report = run_tool({"lintian", "--tag-display-limit", "0", package_path()});
    ASSERT_TRUE(report.has_value());
    std::string errors;
    for (const std::string& line : lines_of(*report)) {
        if (line.rfind("E: ", 0) == 0) errors += line + "\n";
    }
    EXPECT_EQ(errors, "") << "lintian said:\n" << *report;
}

TEST_F(DebianPackage, TheManualPageRendersWithoutAWarning) {
    if (!tool_exists("man")) GTEST_SKIP() << "needs man";
    int status = -1;
    std::string warnings;
    const auto page = run_tool(
        {"env", "MANWIDTH=80", "man", "--warnings", "-l", unpacked("usr/share/man/man6/linetrail.6.gz")},
        &status, &warnings);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(warnings, "");
    for (const char* text : {"LINETRAIL(6)", "--root", "--window-id", "XSCREENSAVER_WINDOW", "programs:"}) {
        EXPECT_NE(page->find(text), std::string::npos) << text;
    }
}

TEST_F(DebianPackage, BothDesktopEntriesAreValid) {
    if (!tool_exists("desktop-file-validate")) GTEST_SKIP() << "needs desktop-file-validate";
    for (const char* entry : {"usr/share/applications/linetrail.desktop",
                              "usr/share/applications/screensavers/linetrail.desktop"}) {
        SCOPED_TRACE(entry);
        int status = -1;
        std::string said;
        run_tool({"desktop-file-validate", "--no-hints", unpacked(entry)}, &status, &said);
        EXPECT_EQ(status, 0) << said;
    }
}

TEST_F(DebianPackage, TheIconIsASquareFromTheProgramsOwnColours) {
    std::string problem;
    const auto icon = host::testing_support::read_png(
        unpacked("usr/share/icons/hicolor/256x256/apps/linetrail.png"), problem);
    ASSERT_EQ(icon.width, 256) << problem;
    ASSERT_EQ(icon.height, 256);
    std::set<std::uint32_t> colours(icon.pixels.begin(), icon.pixels.end());
    for (const std::uint32_t colour : colours) {
        EXPECT_TRUE(colour == 0x000000 || colour == 0x00AA00 || colour == 0xAA0000 || colour == 0xAA5500)
            << std::hex << colour;
    }
    EXPECT_GT(colours.size(), 1u) << "an empty screen";
}

TEST_F(DebianPackage, TheDaemonsSettingsRunItWithRootAndASpeedSlider) {
    const std::string settings = read_file(unpacked("usr/share/xscreensaver/config/linetrail.xml"));
    EXPECT_NE(settings.find("<screensaver name=\"linetrail\""), std::string::npos);
    EXPECT_NE(settings.find("<command arg=\"--root\"/>"), std::string::npos);
    EXPECT_NE(settings.find("arg=\"--speed %\""), std::string::npos);
    EXPECT_NE(settings.find("default=\"300\""), std::string::npos)
        << "the slider starts at the window's pace";
}

}  // namespace
}  // namespace linetrail::testing_support
