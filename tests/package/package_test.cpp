// The Debian package: what it holds, that the program runs from it as
// unpacked, and what Debian's own tools (lintian, man, desktop-file-validate)
// say of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "child_process.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::test_support {
namespace {

// What a tool printed on standard output, once it ended with status 0.
std::optional<std::string> output_of(const std::vector<std::string>& arguments,
                                     const ProcessOptions& options = {}) {
    const RunResult run = run_to_end(arguments, options);
    if (!run.finished || run.exit_status != 0) return std::nullopt;
    return run.out;
}

std::string architecture() {
    const auto printed = output_of({"dpkg", "--print-architecture"});
    if (!printed) return "";
    return printed->substr(0, printed->find('\n'));
}

std::string package_path() {
    return std::string(LINETRAIL_PACKAGE_FOLDER)
        .append("/linetrail_" LINETRAIL_VERSION "_")
        .append(architecture())
        .append(".deb");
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
        unpacked_ = new ScratchDirectory();
        if (tool_exists("dpkg-deb") && std::filesystem::exists(package_path())) {
            run_to_end({"dpkg-deb", "-x", package_path(), unpacked_->path().string()});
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
    static std::string unpacked(const std::string& path) { return unpacked_->file(path); }

    static ScratchDirectory* unpacked_;
};

ScratchDirectory* DebianPackage::unpacked_ = nullptr;

TEST_F(DebianPackage, HoldsTheProgramAndItsDataFilesAndNothingElse) {
    const auto listing = output_of({"dpkg-deb", "--contents", package_path()});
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
        "usr/share/bash-completion/completions/linetrail",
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
        const auto value = output_of({"dpkg-deb", "--field", package_path(), name});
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
    const std::string version =
        output_of({unpacked("usr/bin/linetrail"), "--version"}, without_a_desktop()).value_or("");
    EXPECT_EQ(version, "linetrail " LINETRAIL_VERSION "\n");

    ScratchDirectory scratch;
    const std::string shot = scratch.file("shot.png");
    const RunResult run = run_to_end({unpacked("usr/libexec/xscreensaver/linetrail"), "--display=none",
                                      "--clock=12:00:37", "--stop-after=5000", "--snapshot=" + shot},
                                     without_a_desktop());
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    std::string problem;
    const auto made = read_png(shot, &problem);
    ASSERT_TRUE(made) << problem;
    const auto known = read_png(LINETRAIL_GOLDEN_CASES "/seconds37_step5000/baseline.png", &problem);
    ASSERT_TRUE(known) << problem;
    EXPECT_EQ(describe_difference(*made, *known), "") << "the packaged program drew another screen";
}

TEST_F(DebianPackage, LintianFindsNoError) {
    if (!tool_exists("lintian")) GTEST_SKIP() << "needs lintian";
    // Its exit status says only whether it found errors: the report says which.
    const RunResult report = run_to_end({"lintian", "--tag-display-limit", "0", package_path()});
    ASSERT_TRUE(report.finished);
    std::string errors;
    for (const std::string& line : lines_of(report.out)) {
        if (line.rfind("E: ", 0) == 0) errors.append(line).append("\n");
    }
    EXPECT_EQ(errors, "") << "lintian said:\n" << report.out << report.err;
}

TEST_F(DebianPackage, TheManualPageRendersWithoutAWarning) {
    if (!tool_exists("man")) GTEST_SKIP() << "needs man";
    ProcessOptions options;
    options.added_environment = {{"MANWIDTH", "80"}};
    const RunResult page =
        run_to_end({"man", "--warnings", "-l", unpacked("usr/share/man/man6/linetrail.6.gz")}, options);
    ASSERT_TRUE(page.finished);
    EXPECT_EQ(page.exit_status, 0);
    EXPECT_EQ(page.err, "");
    for (const char* text : {"LINETRAIL(6)", "--root", "--window-id", "XSCREENSAVER_WINDOW", "programs:"}) {
        EXPECT_NE(page.out.find(text), std::string::npos) << text;
    }
}

TEST_F(DebianPackage, BothDesktopEntriesAreValid) {
    if (!tool_exists("desktop-file-validate")) GTEST_SKIP() << "needs desktop-file-validate";
    for (const char* entry : {"usr/share/applications/linetrail.desktop",
                              "usr/share/applications/screensavers/linetrail.desktop"}) {
        SCOPED_TRACE(entry);
        const RunResult run = run_to_end({"desktop-file-validate", "--no-hints", unpacked(entry)});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
    }
}

TEST_F(DebianPackage, TheIconIsASquareFromTheProgramsOwnColours) {
    std::string problem;
    const auto icon = read_png(unpacked("usr/share/icons/hicolor/256x256/apps/linetrail.png"), &problem);
    ASSERT_TRUE(icon) << problem;
    ASSERT_EQ(icon->width, 256);
    ASSERT_EQ(icon->height, 256);
    const std::vector<std::uint32_t> colours = colours_of(*icon);
    for (const std::uint32_t colour : colours) {
        EXPECT_TRUE(colour == 0x000000 || colour == 0x00AA00 || colour == 0xAA0000 || colour == 0xAA5500)
            << std::hex << colour;
    }
    EXPECT_GT(colours.size(), 1u) << "an empty screen";
}

TEST_F(DebianPackage, TheBashCompletionIsAScriptBashReads) {
    const std::string completion = unpacked("usr/share/bash-completion/completions/linetrail");
    const RunResult parsed = run_to_end({"bash", "-n", completion});
    ASSERT_TRUE(parsed.finished);
    EXPECT_EQ(parsed.exit_status, 0) << parsed.err;
    EXPECT_NE(read_file(completion).find("complete -F _linetrail linetrail\n"), std::string::npos);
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
}  // namespace linetrail::test_support
