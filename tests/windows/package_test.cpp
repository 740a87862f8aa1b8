// What the Windows build hands out: the zip holds both programs, the
// libretro core with its .info, and their texts as Windows opens them (read back by Python's zipfile), and
// the installer, run silently under Wine, puts every file in place and registers an uninstaller that takes
// all of it away again.
#include <gtest/gtest.h>

#include <filesystem>

#include "file_contents.h"
#include "wait_until.h"
#include "wine_run.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kBuild = fs::path(LINETRAIL_WINDOWS_BINARY).parent_path();

TEST(WindowsZip, HoldsBothProgramsTheLibretroCoreAndTextsWithWindowsLineEnds) {
    // Each member: its name, its size, and for a text how many lines end
    // in a bare LF rather than CR LF.
    const RunResult listed =
        run_to_end({"python3", "-c",
                    "import sys, zipfile\n"
                    "z = zipfile.ZipFile(sys.argv[1])\n"
                    "for name in sorted(z.namelist()):\n"
                    "    data = z.read(name)\n"
                    "    bare = data.count(b'\\n') - data.count(b'\\r\\n')\n"
                    "    print(name, len(data), bare if name.endswith('.txt') else '-')\n",
                    LINETRAIL_WINDOWS_ZIP});
    ASSERT_EQ(listed.exit_status, 0) << listed.err;
    const auto size = [](const fs::path& file) { return std::to_string(fs::file_size(file)); };
    std::string expected = "LICENSE.txt " + size(kBuild / "package" / "LICENSE.txt") + " 0\n" +
                           "README.txt " + size(kBuild / "package" / "README.txt") + " 0\n" +
                           "linetrail.exe " + size(kBuild / "linetrail.exe") + " -\n" + "linetrail.scr " +
                           size(kBuild / "linetrail.scr") + " -\n";
#ifdef LINETRAIL_LIBRETRO_INFO
    expected += "linetrail_libretro.dll " + size(kBuild / "linetrail_libretro.dll") + " -\n" +
                "linetrail_libretro.info " + size(LINETRAIL_LIBRETRO_INFO) + " -\n";
#endif
    expected += "linetrailw.exe " + size(kBuild / "linetrailw.exe") + " -\n";
    EXPECT_EQ(listed.out, expected);
}

TEST(WindowsInstaller, PutsEveryFileInPlaceAndItsUninstallerTakesThemAway) {
    LINETRAIL_SKIP_WITHOUT_WINE();
    const fs::path drive = fs::path(LINETRAIL_WINEPREFIX) / "drive_c";
    const fs::path folder = drive / "Program Files" / "linetrail";
    const std::vector<fs::path> installed{
        folder / "linetrail.exe",
        folder / "linetrailw.exe",
        folder / "README.txt",
        folder / "LICENSE.txt",
        folder / "uninstall.exe",
        drive / "windows" / "system32" / "linetrail.scr",
        drive / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "linetrail.lnk"};
    const std::string key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\linetrail";

    const RunResult setup = run_to_end({"wine", LINETRAIL_WINDOWS_SETUP, "/S"}, wine_options(), 5min);
    ASSERT_TRUE(setup.finished);
    ASSERT_EQ(setup.exit_status, 0) << setup.err;
    for (const fs::path& file : installed) EXPECT_TRUE(fs::exists(file)) << file << " was not installed";
    EXPECT_EQ(read_bytes(folder / "linetrail.exe"), read_bytes(LINETRAIL_WINDOWS_BINARY));
    EXPECT_EQ(read_bytes(drive / "windows" / "system32" / "linetrail.scr"),
              read_bytes(kBuild / "linetrail.scr"));
    const RunResult listed = run_to_end({"wine", "reg", "query", key}, wine_options(), 2min);
    EXPECT_EQ(listed.exit_status, 0) << listed.err;
    EXPECT_NE(listed.out.find("UninstallString"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("DisplayName    REG_SZ    linetrail"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("Publisher    REG_SZ    The linetrail authors"), std::string::npos)
        << listed.out;
    // The size Apps shows, in KiB: what was installed, to the KiB or so
    // each file rounds up to.
    std::uintmax_t bytes = 0;
    for (const fs::path& file : installed) {
        if (file.extension() != ".lnk") bytes += fs::file_size(file);
    }
    const std::size_t size_at = listed.out.find("EstimatedSize    REG_DWORD    0x");
    ASSERT_NE(size_at, std::string::npos) << listed.out;
    const unsigned long kib = std::stoul(listed.out.substr(size_at + 32), nullptr, 16);
    EXPECT_GE(kib, bytes / 1024) << listed.out;
    EXPECT_LE(kib, bytes / 1024 + installed.size()) << listed.out;
    // No web addresses: the project has none to give.
    EXPECT_EQ(listed.out.find("URLInfoAbout"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("HelpLink"), std::string::npos) << listed.out;
    // The Start menu runs the windowed launcher, with the program's icon.
    const std::string shortcut = read_file(drive / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" /
                                           "Programs" / "linetrail.lnk");
    EXPECT_NE(shortcut.find("linetrailw.exe"), std::string::npos)
        << "the shortcut does not start linetrailw.exe";

    // The uninstaller runs from a copy of itself, so it can remove the
    // original: done when everything is gone.
    const RunResult uninstall =
        run_to_end({"wine", "C:\\Program Files\\linetrail\\uninstall.exe", "/S"}, wine_options(), 5min);
    ASSERT_TRUE(uninstall.finished);
    EXPECT_TRUE(wait_until(
        [&] {
            return std::none_of(installed.begin(), installed.end(),
                                [](const fs::path& file) { return fs::exists(file); }) &&
                   !fs::exists(folder);
        },
        3min, 200ms))
        << "the uninstaller left files behind";
    EXPECT_TRUE(wait_until(
        [&] {
            return run_to_end({"wine", "reg", "query", key}, wine_options(), 2min).exit_status != 0;
        },
        3min, 500ms))
        << "the uninstaller's registry entry is still there";
}

}  // namespace
}  // namespace linetrail::test_support
