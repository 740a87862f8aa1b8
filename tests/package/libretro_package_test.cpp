// The libretro core's Debian package, libretro-linetrail: what it holds and
// where, that the core as unpacked runs the program's frames, its
// descriptors as RetroArch and GNOME Games read them, and what lintian and
// appstreamcli say of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "child_process.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "loaded_core.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::test_support {
namespace {

// The literals join with LINETRAIL_MULTIARCH at compile time, so the macro has to be a string
// literal. There is no leading slash: the same text is compared with listed names cut after "./"
// and is also looked up under the unpacked folder.
constexpr char kCoreFolder[] = "usr/lib/" LINETRAIL_MULTIARCH "/libretro";

// An empty optional means the tool did not finish or ended with a status other than 0, which keeps
// a failure apart from a success that printed nothing. What it wrote to standard error is dropped.
std::optional<std::string> output_of(const std::vector<std::string>& arguments) {
    const RunResult run = run_to_end(arguments);
    if (!run.finished || run.exit_status != 0) return std::nullopt;
    return run.out;
}

// The newline that ends the last line adds no empty line after it, while empty lines in between
// are kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// dpkg ends its answer with a newline, which would otherwise land in the middle of the package's
// file name. If dpkg fails this is "", and package_path() then ends in "_.deb".
std::string architecture() {
    const auto printed = output_of({"dpkg", "--print-architecture"});
    return printed ? printed->substr(0, printed->find('\n')) : "";
}

// Name, version and architecture joined by underscores, as Debian names its packages. Each call
// runs dpkg again through architecture().
std::string package_path() {
    return std::string(LINETRAIL_PACKAGE_FOLDER "/libretro-linetrail_" LINETRAIL_VERSION "_") +
           architecture() + ".deb";
}

// The value of `key` in `group` of a key file (.libretro, .desktop), or "".
std::string key_file_value(const std::string& text, const std::string& group, const std::string& key) {
    // Holds the latest header line whole, brackets included. It starts empty, so a key that stands
    // before the first header belongs to no group and is passed over.
    std::string current;
    for (const std::string& line : lines_of(text)) {
        if (!line.empty() && line.front() == '[') {
            current = line;
        } else if (current == "[" + group + "]" && line.rfind(key + "=", 0) == 0) {
            // The first match in the group wins. For key "Type" and line "Type=Game" the cut is at
            // 4 + 1 = 5, which leaves "Game".
            return line.substr(key.size() + 1);
        }
    }
    return "";
}

// The value of `key` in a core's .info (key = "value"), or "".
std::string info_value(const std::string& text, const std::string& key) {
    const std::string start = key + " = \"";
    for (const std::string& line : lines_of(text)) {
        if (line.rfind(start, 0) == 0 && line.size() > start.size() && line.back() == '"')
            return line.substr(start.size(), line.size() - start.size() - 1);
    }
    return "";
}

// The package is unpacked once for the whole suite, into a folder the tests share through a static
// pointer. The tests only read from it, so their order does not matter.
class LibretroPackage : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Made even where there is no tool or no package, so the pointer is set for the suite's
        // whole run. SetUp() then decides for each test whether there is something to look at.
        unpacked_ = new ScratchDirectory();
        if (tool_exists("dpkg-deb") && std::filesystem::exists(package_path())) {
            run_to_end({"dpkg-deb", "-x", package_path(), unpacked_->path().string()});
        }
    }
    static void TearDownTestSuite() {
        delete unpacked_;
        unpacked_ = nullptr;
    }
    // A skip or a fatal failure here keeps the test's body from running. A missing dpkg-deb is the
    // machine's lack and skips; a missing package is the build's and fails.
    void SetUp() override {
        if (!tool_exists("dpkg-deb")) GTEST_SKIP() << "needs dpkg-deb";
        ASSERT_TRUE(std::filesystem::exists(package_path())) << package_path() << " was not made";
    }
    static std::string unpacked(const std::string& path) { return unpacked_->file(path); }
    static std::string core() { return unpacked(std::string(kCoreFolder) + "/linetrail_libretro.so"); }

    static ScratchDirectory* unpacked_;
};

// A static member needs this definition outside the class. It is null before SetUpTestSuite() and
// again after TearDownTestSuite().
ScratchDirectory* LibretroPackage::unpacked_ = nullptr;

TEST_F(LibretroPackage, HoldsTheCoreItsDescriptorsAndDocumentsAndNothingElse) {
    const auto listing = output_of({"dpkg-deb", "--contents", package_path()});
    ASSERT_TRUE(listing.has_value());
    std::set<std::string> files;
    // A line reads like one of `tar -tv`: type and mode first, then owner, size and time, and the
    // path last, starting "./". The path is stored without those two characters.
    for (const std::string& line : lines_of(*listing)) {
        if (line.empty() || line.front() == 'd') continue;  // folders
        const std::size_t at = line.find("./");
        ASSERT_NE(at, std::string::npos) << line;
        files.insert(line.substr(at + 2));
        // The first ten characters are the type and the three rwx groups. The core is no
        // exception: a shared library is loaded, not run, and needs no execute bit. A symbolic
        // link would fail here too, as its line starts with "l".
        EXPECT_EQ(line.substr(0, 10), "-rw-r--r--") << line;
    }
    const std::set<std::string> expected{
        std::string(kCoreFolder) + "/linetrail_libretro.so",
        std::string(kCoreFolder) + "/linetrail.libretro",
        "usr/share/libretro/info/linetrail_libretro.info",
        "usr/share/metainfo/libretro-linetrail.metainfo.xml",
        "usr/share/doc/libretro-linetrail/copyright",
        "usr/share/doc/libretro-linetrail/changelog.gz",
        "usr/share/lintian/overrides/libretro-linetrail",
    };
    // Comparing whole sets catches a file too many as well as one too few.
    EXPECT_EQ(files, expected);
}

TEST_F(LibretroPackage, NamesItselfAndTheLibrariesTheCoreNeeds) {
    // Gives the first line of a control field without its newline, or "" if dpkg-deb failed, which
    // then fails the comparisons with a set value below.
    const auto field = [](const char* name) {
        const auto value = output_of({"dpkg-deb", "--field", package_path(), name});
        return value ? value->substr(0, value->find('\n')) : std::string();
    };
    EXPECT_EQ(field("Package"), "libretro-linetrail");
    EXPECT_EQ(field("Version"), LINETRAIL_VERSION);
    EXPECT_EQ(field("Architecture"), architecture());
    EXPECT_EQ(field("Section"), "games");
    EXPECT_EQ(field("Enhances"), "retroarch");
    const std::string depends = field("Depends");
    // Searched for as parts of the field, so the version bounds that may follow a name, as in
    // "libc6 (>= ...)", play no part.
    for (const char* library : {"libc6", "libstdc++6", "libgcc-s1", "zlib1g"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
    }
    // The core draws nothing itself: no display library.
    for (const char* library : {"libsdl2", "libx11", "libpng"}) {
        EXPECT_EQ(depends.find(library), std::string::npos) << library << " in: " << depends;
    }
}

TEST_F(LibretroPackage, TheUnpackedCoreShowsTheProgramsSnapshotAtFrameTwoHundred) {
    LoadedCore loaded(core(), {"37", "300"});
    loaded.run_frames(200);
    const ScratchDirectory scratch;
    const std::string shot = scratch.file("shot.png");
    // The two runs are a pair: 200 frames of the core against 1000 for --stop-after, five to a
    // frame. Changing one number without the other compares different moments of the drawing.
    const RunResult run =
        run_linetrail({"--display=none", "--clock=00:00:37", "--stop-after=1000", "--snapshot=" + shot});
    ASSERT_TRUE(run.finished && run.exit_status == 0) << run.err;
    std::string problem;
    const auto expected = read_png(shot, &problem);
    ASSERT_TRUE(expected) << problem;
    // An empty description is what counts as equal pictures; otherwise the text becomes the
    // failure message.
    EXPECT_EQ(describe_difference(loaded.frame(), *expected), "");
    EXPECT_EQ(loaded.library_name(), "linetrail");
}

TEST_F(LibretroPackage, TheCoreIsBuiltWithDebiansHardeningAndExportsOnlyTheLibretroApi) {
    if (!tool_exists("readelf")) GTEST_SKIP() << "needs readelf";
    const auto report = [](const std::string& flags) {
        return output_of({"readelf", flags, "--wide", core()}).value_or("");
    };
    // The first two marks are what the linker leaves for read-only relocations and for binding
    // symbols at load time.
    EXPECT_NE(report("--program-headers").find("GNU_RELRO"), std::string::npos);
    EXPECT_NE(report("--dynamic").find("BIND_NOW"), std::string::npos);
    EXPECT_EQ(report("--section-headers").find(".comment"), std::string::npos)
        << "the compiler's note left in";
    // .symtab is the full symbol table that stripping removes. The dynamic table read below stays,
    // since the loader needs it.
    EXPECT_EQ(report("--section-headers").find(".symtab"), std::string::npos) << "not stripped";
    for (const std::string& line : lines_of(report("--dyn-syms"))) {
        // The dynamic table lists imports beside exports. Imports are marked UND and skipped, as
        // are headings and local symbols, which lack GLOBAL.
        if (line.find(" GLOBAL ") == std::string::npos || line.find(" UND ") != std::string::npos) continue;
        // The space before the prefix ties it to the start of the name: "my_retro_run" would not
        // pass.
        EXPECT_NE(line.find(" retro_"), std::string::npos) << "exported: " << line;
    }
}

TEST_F(LibretroPackage, LintianFindsNoErrorNoWarningAndNoInformation) {
    if (!tool_exists("lintian")) GTEST_SKIP() << "needs lintian";
    // Without --display-info lintian keeps its "I:" tags to itself, and a limit of 0 lifts the cap
    // on how often one tag is shown.
    const RunResult report =
        run_to_end({"lintian", "--display-info", "--tag-display-limit", "0", package_path()});
    ASSERT_TRUE(report.finished);
    std::string found;
    for (const std::string& line : lines_of(report.out)) {
        const bool said = line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0 || line.rfind("I: ", 0) == 0;
        // A hardening tag is collected whatever letter its line starts with. The lines are
        // gathered first so that one failure shows them together.
        if (said || line.find(": hardening-") != std::string::npos) found.append(line).append("\n");
    }
    EXPECT_EQ(found, "") << "lintian said:\n" << report.out << report.err;
}

TEST_F(LibretroPackage, GnomeGamesDescriptorIsAGameNamingTheCoreBesideIt) {
    const std::string descriptor = read_file(unpacked(std::string(kCoreFolder) + "/linetrail.libretro"));
    EXPECT_EQ(key_file_value(descriptor, "Libretro", "Type"), "Game");
    EXPECT_EQ(key_file_value(descriptor, "Libretro", "Name"), "Linetrail");
    EXPECT_EQ(key_file_value(descriptor, "Libretro", "LibretroVersion"), "1");
    const std::string module = key_file_value(descriptor, "Libretro", "Module");
    EXPECT_EQ(module, "linetrail_libretro.so");
    // The file is looked up by the name the descriptor gives, not by core(), so descriptor and
    // installed file are held to each other.
    EXPECT_TRUE(std::filesystem::exists(unpacked(std::string(kCoreFolder) + "/" + module)));
}

TEST_F(LibretroPackage, RetroArchsInfoNamesTheCoreAndNeedsNoGame) {
    const std::string info = read_file(unpacked("usr/share/libretro/info/linetrail_libretro.info"));
    EXPECT_EQ(info_value(info, "corename"), "linetrail");
    EXPECT_EQ(info_value(info, "display_name"), "linetrail");
    EXPECT_EQ(info_value(info, "license"), "MIT");
    EXPECT_EQ(info_value(info, "supports_no_game"), "true");
    // info_value() answers "" for an empty list and also for a key that is not there.
    EXPECT_EQ(info_value(info, "supported_extensions"), "");
    // What RetroArch rewinds and runs ahead by.
    EXPECT_EQ(info_value(info, "savestate"), "true");
    EXPECT_EQ(info_value(info, "savestate_features"), "deterministic");
    EXPECT_EQ(info_value(info, "display_version"), LINETRAIL_VERSION);
}

TEST_F(LibretroPackage, TheMetainfoIsAnAddOnOfRetroArchAndGnomeGamesAndValidates) {
    const std::string path = unpacked("usr/share/metainfo/libretro-linetrail.metainfo.xml");
    const std::string metainfo = read_file(path);
    // These text checks stand before the look for appstreamcli, so they run on machines without
    // it; a failure among them still counts when the rest is skipped.
    EXPECT_NE(metainfo.find("<component type=\"addon\">"), std::string::npos);
    for (const char* extended : {"retroarch.desktop", "org.gnome.Games.desktop"}) {
        EXPECT_NE(metainfo.find(std::string("<extends>") + extended + "</extends>"), std::string::npos)
            << extended;
    }
    EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos);
    if (!tool_exists("appstreamcli")) GTEST_SKIP() << "needs appstreamcli";
    const RunResult run = run_to_end({"appstreamcli", "validate", "--no-net", "--pedantic", path});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
    // Errors, warnings, notes and pedantic remarks alike: "E: ", "W: ", ...
    for (const std::string& line : lines_of(run.out + run.err)) {
        // Goes by the shape "X: " and not by a list of letters. The exit status alone would not
        // do, as remarks can be printed by a run that ends with 0.
        EXPECT_FALSE(line.size() > 2 && line[1] == ':' && line[2] == ' ') << line;
    }
}

}  // namespace
}  // namespace linetrail::test_support
