// Where F12 puts its picture and what it calls it.
#include "host/files/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_directory.h"

namespace linetrail::host {
namespace {

using test_support::ScratchDirectory;

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the code under test opens it.
void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

struct DirsCase {
    const char* name;
    std::string dirs_file;  // user-dirs.dirs; empty: none
    std::string environment_value;
    std::string expected;  // "~" stands for the home folder
};

class PicturesDirectory : public testing::TestWithParam<DirsCase> {};

TEST_P(PicturesDirectory, IsFoundAsXdgUserDirFindsIt) {
    const DirsCase& c = GetParam();
    ScratchDirectory config;
    // A case with no text for the file leaves the file out altogether, rather than writing an
    // empty one.
    if (!c.dirs_file.empty()) write_text(config.file("user-dirs.dirs"), c.dirs_file);
    std::string expected = c.expected;
    // Only a leading "~" is replaced: "~/Pictures" gets the home folder in front of "/Pictures",
    // while "/srv/shots" is compared as it stands.
    if (expected.starts_with("~")) expected = "/home/ann" + expected.substr(1);
    EXPECT_EQ(pictures_directory(config.file(""), "/home/ann", c.environment_value), expected);
}

// The value is read as a quoted shell word: $HOME is expanded and a backslash keeps the next
// character, so \"Pics\" \$1 gives "Pics" $1 and not a variable.
INSTANTIATE_TEST_SUITE_P(
    UserDirs, PicturesDirectory,
    testing::Values(
        DirsCase{
            "HomeRelative",
            "# written by "
            "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
            "", "~/Pictures"},
        DirsCase{"Absolute", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "", "/srv/shots"},
        DirsCase{"EscapedCharacters", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$1\"\n", "",
                 "~/My \"Pics\" $1"},
        DirsCase{"LastAssignmentWins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "",
                 "~/B"},
        DirsCase{"CommentedOutIsIgnored", "# XDG_PICTURES_DIR=\"$HOME/A\"\n", "", ""},
        DirsCase{"FileWinsOverTheEnvironment", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/tmp/env", "~/Bilder"},
        DirsCase{"EnvironmentWithoutFile", "", "/tmp/env", "/tmp/env"},
        DirsCase{"NeitherGivesNone", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "", ""}),
    [](const testing::TestParamInfo<DirsCase>& info) { return std::string(info.param.name); });

TEST(PicturesDirectory, WithoutConfigHomeLooksInDotConfig) {
    ScratchDirectory home;
    std::filesystem::create_directories(home.file(".config"));
    write_text(home.file(".config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    // The folder in the file starts with $HOME, so the result must be the home text exactly as
    // passed, followed by "/Pictures".
    EXPECT_EQ(pictures_directory("", home.file(""), ""), home.file("") + "/Pictures");
}

TEST(ScreenshotFileName, IsTheLocalDateAndTime) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so 126 and 0 mean January 2026. The
    // single-digit fields show the zero padding: 7:08:09 becomes 070809.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    EXPECT_EQ(screenshot_file_name(when), "linetrail-20260105-070809.png");
}

}  // namespace
}  // namespace linetrail::host
