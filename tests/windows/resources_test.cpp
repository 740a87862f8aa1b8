// The Windows programs' resources read back from the built files with
// tools that are not the build's own (binutils' objdump, icoutils' wrestool
// and icotool): which subsystem each program is, its icon at every size,
// its version information, its manifest, and the screensaver's name. And
// the icon kept in the tree is still the one the icon tool draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "child_process.h"
#include "file_contents.h"
#include "scratch_directory.h"
#include "test_name.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The other programs are looked up beside the console one, so the tests need all of them built
// into one directory.
const fs::path kBuild = fs::path(LINETRAIL_WINDOWS_BINARY).parent_path();
const fs::path kIcon = fs::path(LINETRAIL_SOURCE_DIR) / "data" / "windows" / "linetrail.ico";

// `file` serves twice: as the name under `kBuild` and as the OriginalFilename the version resource
// must give. `what` becomes the end of the test's name, so it must differ from program to program.
struct Program {
    const char* file;
    const char* subsystem;  // as objdump names it
    const char* what;
};

const Program kPrograms[] = {
    {"linetrail.exe", "(Windows CUI)", "the console program for prompts and scripts"},
    {"linetrailw.exe", "(Windows GUI)", "the windowed launcher for the Start menu"},
    {"linetrail.scr", "(Windows GUI)", "the screensaver"},
};

RunResult run_tool(const std::vector<std::string>& words) {
    return run_to_end(words, {}, 2min);
}

// Binary mode keeps the bytes as they are. The stream is a temporary, closed at the end of the
// statement, so the file is complete before a tool is started on it.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A resource's bytes as wrestool gives them.
std::string resource(const fs::path& program, const std::string& type, const std::string& name = "1") {
    const RunResult got =
        run_tool({"wrestool", "--extract", "--raw", "--type=" + type, "--name=" + name, program});
    // An ASSERT can't be used in a function that returns a value, so after a failure the caller
    // goes on with whatever was written.
    EXPECT_EQ(got.exit_status, 0) << got.err;
    return got.out;
}

// The UTF-16 text of a version or string resource, as the characters
// below 128 that it holds, each string apart.
std::vector<std::string> utf16_strings(const std::string& bytes) {
    // One empty string to begin with, so `back()` is valid from the first unit on, and the result
    // has at least one element.
    std::vector<std::string> strings(1);
    // Two bytes a unit, low byte first: 6C 00 69 00 gives "li". An odd byte at the end is passed
    // over.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto low = static_cast<unsigned char>(bytes[at]);
        const auto high = static_cast<unsigned char>(bytes[at + 1]);
        if (high == 0 && low >= 32 && low < 127) {
            strings.back() += static_cast<char>(low);
        } else if (!strings.back().empty()) {
            // A new string is opened only after one with text, so the terminator and any padding
            // zeros between a key and its value make a single break, and the two end up next to
            // each other.
            strings.emplace_back();
        }
    }
    return strings;
}

// The value after `key` in a version resource's strings.
std::string version_value(const std::vector<std::string>& strings, const std::string& key) {
    for (std::size_t i = 0; i + 1 < strings.size(); ++i) {
        if (strings[i] == key) return strings[i + 1];
    }
    // A missing key gives a text that names it, so the failed comparison says which one was not
    // found.
    return "(no " + key + ")";
}

class WindowsProgram : public testing::TestWithParam<Program> {
  protected:
    fs::path file() const { return kBuild / GetParam().file; }
};

TEST_P(WindowsProgram, IsOfItsSubsystem) {
    const RunResult headers = run_tool({"x86_64-w64-mingw32-objdump", "-p", file()});
    ASSERT_EQ(headers.exit_status, 0) << headers.err;
    // The line break in the search keeps it to a line that begins with the word, past fields such
    // as MajorSubsystemVersion.
    const std::size_t at = headers.out.find("\nSubsystem");
    ASSERT_NE(at, std::string::npos) << headers.out;
    // `at` is the line break before the line. With it at 10 and the next at 40, this takes 29
    // characters from 11, leaving out both breaks.
    const std::string line = headers.out.substr(at + 1, headers.out.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find(GetParam().subsystem), std::string::npos) << line;
}

TEST_P(WindowsProgram, CarriesTheIconAtEverySizeFrom16To256) {
    ScratchDirectory scratch;
    const std::string icon = scratch.file("icon.ico");
    const RunResult extracted =
        run_tool({"wrestool", "--extract", "--type=group_icon", "--name=1", "--output=" + icon, file()});
    ASSERT_EQ(extracted.exit_status, 0) << extracted.err;
    const RunResult sizes = run_tool({"icotool", "--list", icon});
    ASSERT_EQ(sizes.exit_status, 0) << sizes.err;
    for (const char* size : {"16", "20", "24", "32", "40", "48", "64", "128", "256"}) {
        // The space at the end closes the number, so a longer height that starts with the same
        // digits doesn't match.
        const std::string entry = std::string("--width=") + size + " --height=" + size + " ";
        EXPECT_NE(sizes.out.find(entry), std::string::npos) << "no " << size << "-pixel icon in\n"
                                                            << sizes.out;
    }
    // The very icon kept in the tree.
    const RunResult kept = run_tool({"icotool", "--list", kIcon});
    // Compares icotool's two listings from their first space on, so an image too many or too few
    // fails here even when the sizes above are all found.
    EXPECT_EQ(sizes.out.substr(sizes.out.find(' ')), kept.out.substr(kept.out.find(' ')));
}

TEST_P(WindowsProgram, SaysItsNameAndTheProjectsVersion) {
    // Resource type 16 is the version information.
    const auto strings = utf16_strings(resource(file(), "16"));
    EXPECT_EQ(version_value(strings, "FileVersion"), LINETRAIL_VERSION);
    EXPECT_EQ(version_value(strings, "ProductVersion"), LINETRAIL_VERSION);
    EXPECT_EQ(version_value(strings, "ProductName"), "linetrail");
    EXPECT_EQ(version_value(strings, "OriginalFilename"), GetParam().file);
    EXPECT_EQ(version_value(strings, "CompanyName"), "The linetrail authors");
    EXPECT_NE(version_value(strings, "FileDescription").find("linetrail"), std::string::npos);
    EXPECT_NE(version_value(strings, "LegalCopyright").find("The linetrail authors"), std::string::npos);
}

TEST_P(WindowsProgram, AsksForPerMonitorScalingAndTodaysControls) {
    // Resource type 24 is the manifest.
    const std::string manifest = resource(file(), "24");
    ScratchDirectory scratch;
    write_file(scratch.file("manifest.xml"), manifest);
    // Parsed by Python's XML reader, which would refuse a malformed one.
    const RunResult read = run_to_end(
        {"python3", "-c",
         "import sys, xml.etree.ElementTree as ET\n"
         "root = ET.parse(sys.argv[1]).getroot()\n"
         "for e in root.iter():\n"
         "    tag = e.tag.split('}')[1]\n"
         "    if tag == 'dpiAwareness': print('dpiAwareness', e.text.strip())\n"
         "    if tag == 'dpiAware': print('dpiAware', e.text.strip())\n"
         "    if tag == 'assemblyIdentity' and e.get('name') == 'Microsoft.Windows.Common-Controls':\n"
         "        print('common controls', e.get('version'))\n"
         "    if tag == 'requestedExecutionLevel': print('level', e.get('level'))\n",
         scratch.file("manifest.xml")},
        {}, 2min);
    // A tag outside any namespace also ends up here: the split then has no second part, and the
    // script stops with an error.
    ASSERT_EQ(read.exit_status, 0) << read.err << manifest;
    // The script prints in document order, so this also fixes the order of the elements in the
    // manifest and that each occurs once.
    EXPECT_EQ(read.out,
              "common controls 6.0.0.0\n"
              "dpiAware true/pm\n"
              "dpiAwareness PerMonitorV2, PerMonitor\n"
              "level asInvoker\n");
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsProgram, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) {
                             return test_name(info.param.what);
                         });

// Windows names a screensaver in its settings by the .scr's string 1.
TEST(WindowsScreensaver, IsNamedLinetrailInTheScreenSaverSettings) {
    // Type 6 is a string table, whose block 1 holds strings 0 to 15, each after a unit with its
    // length. An empty string 0 and the length 9 are below 32 and so add no text, which leaves
    // "linetrail" in front.
    const auto strings = utf16_strings(resource(kBuild / "linetrail.scr", "6", "1"));
    ASSERT_FALSE(strings.empty());
    EXPECT_EQ(strings.front(), "linetrail");
}

TEST(WindowsIcon, IsWhatTheIconToolDrawsNow) {
    ScratchDirectory scratch;
    const RunResult made = run_tool({fs::path(LINETRAIL_SOURCE_DIR) / "tools" / "icon" / "make-windows-icon",
                                     LINETRAIL_MAKE_ICON, scratch.file("linetrail.ico")});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    // Byte for byte, so the icon tool has to give the same file on every run from the same
    // drawing.
    EXPECT_EQ(read_bytes(scratch.file("linetrail.ico")), read_bytes(kIcon))
        << "the icon tool draws another icon now: tools/icon/make-windows-icon " << LINETRAIL_MAKE_ICON << " "
        << kIcon.string();
}

}  // namespace
}  // namespace linetrail::test_support
