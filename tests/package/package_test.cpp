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
#include "palette_colours.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::test_support {
namespace {

// What a tool printed on standard output, once it ended with status 0.
std::optional<std::string> output_of(const std::vector<std::string>& arguments,
                                     const ProcessOptions& options = {}) {
    // The options reach the child process as given; a caller that names none gets default ones.
    const RunResult run = run_to_end(arguments, options);
    if (!run.finished || run.exit_status != 0) return std::nullopt;
    return run.out;
}

// The name dpkg uses for this machine, "amd64" for example, without the newline printed after it.
// It is "" when dpkg cannot be run to a good end.
std::string architecture() {
    const auto printed = output_of({"dpkg", "--print-architecture"});
    if (!printed) return "";
    return printed->substr(0, printed->find('\n'));
}

std::string package_path() {
    // The version is joined to the literals around it at compile time, so LINETRAIL_VERSION must
    // be a string literal. The architecture is asked for at run time, on each call.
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

// The base of the icon suites too. The unpacked tree is costly to make and only read, so one copy
// serves a whole suite through the static pointer.
class DebianPackage : public testing::Test {
  protected:
    // GoogleTest calls this once for each suite, and the icon suites inherit it, so each of them
    // unpacks the package anew. One pointer is enough because suites run one after another and
    // each clears it at its end.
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
    // Runs before each test, and the body is left out if it skips or fails. Tests can therefore
    // take for granted that dpkg-deb and the package exist.
    void SetUp() override {
        if (!tool_exists("dpkg-deb")) GTEST_SKIP() << "needs dpkg-deb";
        ASSERT_TRUE(std::filesystem::exists(package_path())) << package_path() << " was not made";
    }
    static std::string unpacked(const std::string& path) { return unpacked_->file(path); }
    static std::string unpacked_program() { return unpacked("usr/bin/linetrail"); }

    static ScratchDirectory* unpacked_;
};

// Null outside a suite's run, so unpacked() may be called only between the suite's setting up and
// its tearing down.
ScratchDirectory* DebianPackage::unpacked_ = nullptr;

TEST_F(DebianPackage, HoldsTheProgramAndItsDataFilesAndNothingElse) {
    const auto listing = output_of({"dpkg-deb", "--contents", package_path()});
    ASSERT_TRUE(listing.has_value());
    std::set<std::string> files;
    std::string link;
    for (const std::string& line : lines_of(*listing)) {
        if (line.empty() || line.front() == 'd') continue;  // folders
        // The first "./" is the one wanted: a link's target, "../../bin/linetrail", holds the same
        // two characters further along the line.
        const std::size_t at = line.find("./");
        ASSERT_NE(at, std::string::npos) << line;
        std::string path = line.substr(at + 2);
        // A symbolic link is listed as "path -> target". The four characters of the arrow are cut
        // out, so that the path goes into the set like a plain file's and the target is kept for
        // its own check.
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
        "usr/share/icons/hicolor/16x16/apps/linetrail.png",
        "usr/share/icons/hicolor/24x24/apps/linetrail.png",
        "usr/share/icons/hicolor/32x32/apps/linetrail.png",
        "usr/share/icons/hicolor/48x48/apps/linetrail.png",
        "usr/share/icons/hicolor/64x64/apps/linetrail.png",
        "usr/share/icons/hicolor/128x128/apps/linetrail.png",
        "usr/share/icons/hicolor/256x256/apps/linetrail.png",
        "usr/share/metainfo/org.linetrail.linetrail.metainfo.xml",
        "usr/share/man/man6/linetrail.6.gz",
        "usr/share/xscreensaver/config/linetrail.xml",
    };
    // Equal sets mean nothing is missing and nothing is extra. A new installed file has to be
    // added to the list above.
    EXPECT_EQ(files, expected);
    // The target is relative: two folders up from usr/libexec/xscreensaver is usr, and from there
    // bin/linetrail. So the link also works in a tree unpacked elsewhere, which the test that runs
    // the program through it needs.
    EXPECT_EQ(link, "../../bin/linetrail") << "the daemon's link to the program";
}

TEST_F(DebianPackage, NamesItselfAndTheLibrariesTheProgramNeeds) {
    // Only the first line of the field is kept. A failed dpkg-deb gives "", which matches none of
    // the values looked for.
    const auto field = [](const char* name) {
        const auto value = output_of({"dpkg-deb", "--field", package_path(), name});
        return value ? value->substr(0, value->find('\n')) : std::string();
    };
    EXPECT_EQ(field("Package"), "linetrail");
    EXPECT_EQ(field("Version"), LINETRAIL_VERSION);
    EXPECT_EQ(field("Architecture"), architecture());
    const std::string depends = field("Depends");
    // These are looked for anywhere in the field, so the order of the dependencies and their
    // version bounds are free.
    for (const char* library :
         {"libc6", "libstdc++6", "libsdl2-2.0-0", "libpng16-16", "libx11-6", "libxext6"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
    }
}

TEST_F(DebianPackage, TheUnpackedProgramRunsThroughTheDaemonsLinkAndDrawsTheKnownScreen) {
    const std::string version =
        output_of({unpacked("usr/bin/linetrail"), "--version"}, without_a_desktop()).value_or("");
    // The + 1 keeps the newline in the compared text. If there is none, npos + 1 wraps round to 0
    // and the text is empty, so an answer without a line end fails.
    EXPECT_EQ(version.substr(0, version.find('\n') + 1), "linetrail " LINETRAIL_VERSION "\n");

    ScratchDirectory scratch;
    const std::string shot = scratch.file("shot.png");
    // Started by the link's path and not through unpacked_program(), so a broken link fails here
    // even when the program itself is good.
    const RunResult run = run_to_end({unpacked("usr/libexec/xscreensaver/linetrail"), "--display=none",
                                      "--clock=12:00:37", "--stop-after=5000", "--snapshot=" + shot},
                                     without_a_desktop());
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    std::string problem;
    const auto made = read_png(shot, &problem);
    ASSERT_TRUE(made) << problem;
    // The seconds of --clock and the number of --stop-after have to match this case,
    // seconds37_step5000. Choosing another baseline means changing both arguments above.
    const auto known = read_png(LINETRAIL_GOLDEN_CASES "/seconds37_step5000/baseline.png", &problem);
    ASSERT_TRUE(known) << problem;
    EXPECT_EQ(describe_difference(*made, *known), "") << "the packaged program drew another screen";
}

TEST_F(DebianPackage, LintianFindsNoErrorNoWarningNoInformationAndNoMissingHardening) {
    if (!tool_exists("lintian")) GTEST_SKIP() << "needs lintian";
    // Its exit status says only whether it found errors: the report says which.
    const RunResult report =
        run_to_end({"lintian", "--display-info", "--tag-display-limit", "0", package_path()});
    ASSERT_TRUE(report.finished);
    std::string found;
    for (const std::string& line : lines_of(report.out)) {
        // Information too: the compiler's note of itself left in the program, say.
        const bool said = line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0 || line.rfind("I: ", 0) == 0;
        // Looked for apart from the letters, so that a hardening tag is reported at whatever level
        // lintian prints it.
        const bool hardening = line.find(": hardening-") != std::string::npos;
        if (said || hardening) found.append(line).append("\n");
    }
    // On a failure the whole report and the error output are shown, since the collected lines
    // alone may not tell the cause.
    EXPECT_EQ(found, "") << "lintian said:\n" << report.out << report.err;
}

// What readelf says of a program, as one text.
std::string elf_report(const std::string& program, const std::string& flags) {
    // A readelf that failed gives "". The checks that use this each look for something present, so
    // they fail on it instead of passing.
    return output_of({"readelf", flags, "--wide", program}).value_or("");
}

TEST_F(DebianPackage, TheProgramIsBuiltWithDebiansHardening) {
    if (!tool_exists("readelf")) GTEST_SKIP() << "needs readelf";
    // relro: the relocations are made read-only once done ...
    EXPECT_NE(elf_report(unpacked_program(), "--program-headers").find("GNU_RELRO"), std::string::npos);
    // ... and bindnow: all of them done at start, so none is left writable.
    EXPECT_NE(elf_report(unpacked_program(), "--dynamic").find("BIND_NOW"), std::string::npos);
    // fortify: the C library's checking variants are called.
    const std::string symbols = elf_report(unpacked_program(), "--dyn-syms");
    bool fortified = false;
    for (const std::string& line : lines_of(symbols)) {
        // A checking variant's name ends in _chk just before the "@" of its symbol version, as in
        // "__memcpy_chk@". The stack protector's own symbols are shut out, as they say nothing
        // about fortify. One such function is enough.
        fortified = fortified || (line.find("_chk@") != std::string::npos &&
                                  line.find("__stack_chk") == std::string::npos);
    }
    EXPECT_TRUE(fortified) << "no fortified function";
    // the stack protector: a smashed stack is caught.
    EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos);
}

// Runs of white space as one space, ends trimmed: wrapped text as its words.
std::string words_of(const std::string& text) {
    // "  a\n b  c\n" becomes "a b c": the reading skips the white space, and a space is put before
    // each word but the first. Two texts wrapped at different widths then compare equal.
    std::string words;
    std::stringstream in(text);
    for (std::string word; in >> word;) words.append(words.empty() ? "" : " ").append(word);
    return words;
}

TEST_F(DebianPackage, TheCopyrightFileGivesTheLicenceOfTheSourceInDebiansMachineReadableForm) {
    const std::string copyright = read_file(unpacked("usr/share/doc/linetrail/copyright"));
    // rfind with position 0 can match only at the very start, so this line has to be the first of
    // the file.
    EXPECT_EQ(
        copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0u);
    // The two newlines in front demand an empty line before it, so the text matches the start of a
    // paragraph and not a spot inside one.
    EXPECT_NE(copyright.find("\n\nFiles: *\nCopyright: 2026 The linetrail authors\nLicense: Expat\n"),
              std::string::npos)
        << copyright;
    // The stand-alone paragraph: continuation lines start with a space, and
    // a lone "." is an empty line.
    const std::size_t paragraph = copyright.find("\n\nLicense: Expat\n");
    // The paragraph above also holds "License: Expat", but after a single newline. The empty line
    // in front of this one is what tells the two apart.
    ASSERT_NE(paragraph, std::string::npos) << copyright;
    std::string text;
    // 17 is the length of the text searched for: two newlines, the 14 characters of "License:
    // Expat" and a newline. Reading starts on the first line after it; change the search text and
    // this number has to follow.
    for (const std::string& line : lines_of(copyright.substr(paragraph + 17))) {
        if (line.empty()) break;
        // An unindented line would begin a new field, so it means that the licence text is broken.
        ASSERT_EQ(line.front(), ' ') << line;
        // The leading space is left on the line, as words_of() drops it below.
        text.append(line == " ." ? "" : line).append("\n");
    }
    const std::string licence = read_file(LINETRAIL_SOURCE_DIR "/LICENSE");
    const std::size_t terms = licence.find("Permission is hereby granted");
    ASSERT_NE(terms, std::string::npos) << licence;
    EXPECT_EQ(words_of(text), words_of(licence.substr(terms)))
        << "the package's licence text is not LICENSE's";
    EXPECT_NE(licence.find("\nCopyright (c) 2026 The linetrail authors\n"), std::string::npos);
}

TEST_F(DebianPackage, TheManualPageRendersWithoutAWarning) {
    if (!tool_exists("man")) GTEST_SKIP() << "needs man";
    ProcessOptions options;
    // A fixed width keeps the line breaks the same whatever terminal the tests run in, so the
    // phrases below are not split differently from one machine to another.
    options.added_environment = {{"MANWIDTH", "80"}};
    // -l takes the argument as a file and not as a page name, so an installed linetrail page
    // cannot be shown by mistake.
    const RunResult page =
        run_to_end({"man", "--warnings", "-l", unpacked("usr/share/man/man6/linetrail.6.gz")}, options);
    ASSERT_TRUE(page.finished);
    EXPECT_EQ(page.exit_status, 0);
    // The formatter's warnings come on standard error and need not change the exit status, hence a
    // check of its own.
    EXPECT_EQ(page.err, "");
    for (const char* text : {"LINETRAIL(6)", "--root", "--window-id", "XSCREENSAVER_WINDOW",
                             "programs:", "COPYRIGHT", "The linetrail authors", "MIT"}) {
        EXPECT_NE(page.out.find(text), std::string::npos) << text;
    }
}

TEST_F(DebianPackage, BothDesktopEntriesAreValid) {
    if (!tool_exists("desktop-file-validate")) GTEST_SKIP() << "needs desktop-file-validate";
    for (const char* entry : {"usr/share/applications/linetrail.desktop",
                              "usr/share/applications/screensavers/linetrail.desktop"}) {
        // Adds the entry's path to the failures below, which would otherwise not say which of the
        // two files was meant.
        SCOPED_TRACE(entry);
        const RunResult run = run_to_end({"desktop-file-validate", "--no-hints", unpacked(entry)});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
    }
}

// The hicolor sizes the icon comes in.
class PackagedIcon : public DebianPackage, public testing::WithParamInterface<int> {
  protected:
    // The path inside the package: 48 gives "usr/share/icons/hicolor/48x48/apps/linetrail.png".
    // Tests pass it through unpacked() before reading.
    static std::string path_at(int size) {
        const std::string side = std::to_string(size);
        return "usr/share/icons/hicolor/" + side + "x" + side + "/apps/linetrail.png";
    }
};

// Whether a 2x2 block of `colour` is somewhere in the picture: a stroke at
// least two pixels wide, not a hairline that blurs away.
bool has_block_of(const Picture& picture, std::uint32_t colour) {
    // x and y are the block's top left corner. The loops stop one short of each edge so that x + 1
    // and y + 1 stay inside; a picture less than two pixels wide or high has no block. Colours
    // must match exactly, so a blended pixel does not count.
    for (int y = 0; y + 1 < picture.height; ++y) {
        for (int x = 0; x + 1 < picture.width; ++x) {
            if (picture.at(x, y) == colour && picture.at(x + 1, y) == colour &&
                picture.at(x, y + 1) == colour && picture.at(x + 1, y + 1) == colour)
                return true;
        }
    }
    return false;
}

TEST_P(PackagedIcon, IsASquareOfBoldStrokesInThePalettesColoursOnBlack) {
    const int size = GetParam();
    std::string problem;
    const auto icon = read_png(unpacked(path_at(size)), &problem);
    ASSERT_TRUE(icon) << problem;
    // Fatal, because the checks below make no sense for an icon of another size.
    ASSERT_EQ(icon->width, size);
    ASSERT_EQ(icon->height, size);
    // The vectors are compared in order, so this list has to stand in the order in which
    // colours_of() gives the colours. A single smoothed pixel would add a colour and fail.
    EXPECT_EQ(colours_of(*icon), (std::vector<std::uint32_t>{kBlack, kGreen, kRed, kBrown}))
        << "black behind the three colours, and nothing in between";
    for (const std::uint32_t colour : {kGreen, kRed, kBrown}) {
        EXPECT_TRUE(has_block_of(*icon, colour)) << std::hex << colour << " has no stroke two pixels wide";
        const auto lit = std::count(icon->pixels.begin(), icon->pixels.end(), colour);
        // Multiplying avoids a rounded division: 25 times the count must reach the total. At 16x16
        // there are 256 pixels, so 11 are enough (275) and 10 are not (250).
        EXPECT_GE(lit * 25, static_cast<long>(icon->pixels.size()))
            << std::hex << colour << " covers under 4 %";
    }
    const auto black = std::count(icon->pixels.begin(), icon->pixels.end(), kBlack);
    // At least half of the pixels: 128 of the 256 at size 16.
    EXPECT_GE(black * 2, static_cast<long>(icon->pixels.size())) << "the background is black";
    EXPECT_EQ(icon->at(0, 0), kBlack);
}

// The sizes below the largest, 256.
class SmallerPackagedIcon : public PackagedIcon {};

TEST_P(SmallerPackagedIcon, IsTheLargestsDesignDrawnAgainForItsSize) {
    const int size = GetParam();
    std::string problem;
    const auto icon = read_png(unpacked(path_at(size)), &problem);
    const auto largest = read_png(unpacked(path_at(256)), &problem);
    // Both reads share `problem`, so the message shown is what they left in it.
    ASSERT_TRUE(icon && largest) << problem;
    // The same places lit, as fractions of the side: the design is one.
    int agreeing = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Takes the middle of the small pixel, (x + 1/2) / size, to the large picture in whole
            // numbers, multiplying before it divides. At size 24, x = 0 gives 256 / 48 = 5 and x =
            // 23 gives 47 * 256 / 48 = 250, so the result stays below 256.
            const std::uint32_t there =
                largest->at((2 * x + 1) * 256 / (2 * size), (2 * y + 1) * 256 / (2 * size));
            // Adds 1 where both pixels are black or neither is. Which colour a lit pixel has is
            // not compared, only that it is lit.
            agreeing += (icon->at(x, y) == kBlack) == (there == kBlack);
        }
    }
    // Whole numbers again: at size 16 the bound is 256 * 8 = 2048, so 205 agreeing pixels pass and
    // 204 do not. The slack leaves room for strokes redrawn to fit the smaller grid.
    EXPECT_GE(agreeing * 10, size * size * 8) << "less than 80 % of the pixels lit where the largest icon is";
}

// GoogleTest allows only letters, digits and underscores in these names, and they must differ
// within a suite. Size 48 gives "Size48".
std::string size_name(const testing::TestParamInfo<int>& info) {
    return "Size" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(DebianPackage, PackagedIcon, testing::Values(16, 24, 32, 48, 64, 128, 256),
                         size_name);
// 256 is left out because it would be compared with itself. A new size belongs in both lists and
// in the package's expected files.
INSTANTIATE_TEST_SUITE_P(DebianPackage, SmallerPackagedIcon, testing::Values(16, 24, 32, 48, 64, 128),
                         size_name);

// The value of a key in a desktop entry's first group, or "".
std::string desktop_value(const std::string& entry, const std::string& key) {
    // The first line that starts with the key and "=" wins, so a value in an earlier group comes
    // before one in a later group. A translated key such as "Name[de]=" does not match "Name", as
    // the "=" has to follow at once.
    for (const std::string& line : lines_of(entry)) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}

TEST_F(DebianPackage, TheMetainfoValidatesWithoutAnError) {
    if (!tool_exists("appstreamcli")) GTEST_SKIP() << "needs appstreamcli";
    // Run without --pedantic, so the pedantic hints are not asked for here.
    const RunResult run = run_to_end({"appstreamcli", "validate", "--no-net",
                                      unpacked("usr/share/metainfo/org.linetrail.linetrail.metainfo.xml")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
    // Errors, warnings and notes alike: a line that starts "E: ", "W: " or "I: ".
    for (const std::string& line : lines_of(run.out + run.err)) {
        // A space after the colon is part of the shape, so a line that merely has a colon in
        // second place is let through.
        EXPECT_FALSE(line.size() > 2 && line[1] == ':' && line[2] == ' ') << line;
    }
}

TEST_F(DebianPackage, TheMetainfoLaunchesTheLauncherAndTellsTheLicence) {
    const std::string metainfo =
        read_file(unpacked("usr/share/metainfo/org.linetrail.linetrail.metainfo.xml"));
    EXPECT_NE(metainfo.find("<id>org.linetrail.linetrail</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">linetrail.desktop</launchable>"),
              std::string::npos);
    // The launchable's id is the file name of a desktop entry, so the entry has to be in the same
    // package for the id to lead anywhere.
    EXPECT_TRUE(std::filesystem::exists(unpacked("usr/share/applications/linetrail.desktop")));
    EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos);
    EXPECT_NE(metainfo.find("<content_rating type=\"oars-1.1\"/>"), std::string::npos);
}

TEST_F(DebianPackage, EveryPlaceThatShowsANameShowsTheSameOne) {
    // The one spelling that both desktop entries, the metainfo and the daemon's settings are held
    // to. Renaming the program for display means changing them together.
    const std::string name = "Linetrail";
    EXPECT_EQ(desktop_value(read_file(unpacked("usr/share/applications/linetrail.desktop")), "Name"), name);
    EXPECT_EQ(
        desktop_value(read_file(unpacked("usr/share/applications/screensavers/linetrail.desktop")), "Name"),
        name);
    const std::string metainfo =
        read_file(unpacked("usr/share/metainfo/org.linetrail.linetrail.metainfo.xml"));
    EXPECT_NE(metainfo.find("<name>" + name + "</name>"), std::string::npos);
    const std::string settings = read_file(unpacked("usr/share/xscreensaver/config/linetrail.xml"));
    // The settings file gives the name as an attribute, so the quotes are part of the search and a
    // longer label does not pass.
    EXPECT_NE(settings.find("_label=\"" + name + "\""), std::string::npos);
}

TEST_F(DebianPackage, TheScreensaverEntryShowsWhereDebiansOwnEntriesShow) {
    // Debian's own screensavers' entries, as xscreensaver-data installs them.
    const std::filesystem::path folder = "/usr/share/applications/screensavers";
    std::set<std::string> theirs;
    std::error_code error;
    // With the error code a folder that is not there gives an empty loop instead of an exception,
    // and the test goes on to its skip.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Our own entry may be installed on the machine as well. Counting it would compare
        // linetrail with itself.
        if (entry.path().filename() == "linetrail.desktop" || entry.path().extension() != ".desktop")
            continue;
        // An entry without the key adds "", which counts as a value of its own and makes the set
        // disagree with entries that have one.
        theirs.insert(desktop_value(read_file(entry.path().string()), "OnlyShowIn"));
    }
    if (theirs.empty()) GTEST_SKIP() << "no screensaver entries of Debian's in " << folder;
    // Fatal, and placed after the check for an empty set: the comparison below reads the first
    // value as the only one.
    ASSERT_EQ(theirs.size(), 1u) << "Debian's entries disagree";
    const std::string ours = read_file(unpacked("usr/share/applications/screensavers/linetrail.desktop"));
    EXPECT_EQ(desktop_value(ours, "OnlyShowIn"), *theirs.begin());
    EXPECT_EQ(desktop_value(ours, "Categories"), "Screensaver;");
}

TEST_F(DebianPackage, TheBashCompletionIsAScriptBashReads) {
    const std::string completion = unpacked("usr/share/bash-completion/completions/linetrail");
    // -n makes bash parse the script without running it, so this finds errors of syntax only.
    const RunResult parsed = run_to_end({"bash", "-n", completion});
    ASSERT_TRUE(parsed.finished);
    EXPECT_EQ(parsed.exit_status, 0) << parsed.err;
    // The line that ties the function to the command. A script without it would parse just as well
    // and complete nothing.
    EXPECT_NE(read_file(completion).find("complete -F _linetrail linetrail\n"), std::string::npos);
}

TEST_F(DebianPackage, TheDaemonsSettingsRunItWithRootASpeedSliderAStretchCheckboxAndALookChoice) {
    const std::string settings = read_file(unpacked("usr/share/xscreensaver/config/linetrail.xml"));
    EXPECT_NE(settings.find("<screensaver name=\"linetrail\""), std::string::npos);
    // A command element has no control of its own in the dialog: its argument is passed on each
    // run.
    EXPECT_NE(settings.find("<command arg=\"--root\"/>"), std::string::npos);
    // xscreensaver puts the slider's value in the place of "%".
    EXPECT_NE(settings.find("arg=\"--speed-slider %\""), std::string::npos);
    EXPECT_NE(settings.find("default=\"50\""), std::string::npos)
        << "the slider starts in the middle, at the window's pace";
    EXPECT_NE(settings.find("<boolean id=\"stretch\""), std::string::npos);
    EXPECT_NE(settings.find("arg-set=\"--stretch\""), std::string::npos) << "off unless ticked";
    EXPECT_NE(settings.find("<select id=\"look\">"), std::string::npos);
    // The "/>" right after the label is part of the search, so giving this option an argument
    // would fail the test.
    EXPECT_NE(settings.find("<option id=\"sharp\" _label=\"Sharp picture\"/>"), std::string::npos)
        << "the first choice, the default, passes nothing";
    EXPECT_NE(settings.find("arg-set=\"--look=whole\""), std::string::npos);
    EXPECT_NE(settings.find("arg-set=\"--look=crt\""), std::string::npos);
}

}  // namespace
}  // namespace linetrail::test_support
