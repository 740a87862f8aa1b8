// The AppStream metainfo as the build writes it: valid to appstreamcli's
// pedantic eye, with no web address the project does not have, and with the
// program's own screenshot listed once the build is told where it is
// published.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "child_process.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::test_support {
namespace {

// appstreamcli's findings on `file`, errors, warnings, notes and pedantic
// hints alike ("E: ", "W: ", "I: ", "P: " lines), or why it failed.
std::string validation_findings(const std::string& file) {
    // --no-net keeps the result from depending on the network: addresses in the file are not
    // fetched.
    const RunResult run = run_to_end({"appstreamcli", "validate", "--no-net", "--pedantic", file});
    if (!run.finished) return "appstreamcli did not finish";
    std::string found;
    // Both streams are read, so it does not matter on which one a finding is printed.
    std::stringstream in(run.out + run.err);
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 2 && line[1] == ':' && line[2] == ' ') found.append(line).append("\n");
    }
    // Without this a run that failed with no line of the "X: " shape would return "", which the
    // tests take for a valid file.
    if (run.exit_status != 0 && found.empty()) found = "status " + std::to_string(run.exit_status);
    return found;
}

// The skip covers the whole suite, the refusal test included, although that one runs only CMake.
class Metainfo : public testing::Test {
  protected:
    void SetUp() override {
        if (!tool_exists("appstreamcli")) GTEST_SKIP() << "needs appstreamcli (scripts/install-deps)";
    }
};

TEST_F(Metainfo, AsBuiltItValidatesAndNamesNoAddressTheProjectLacks) {
    const std::string metainfo = read_file(LINETRAIL_METAINFO);
    // Stops here because the searches for absent text further down would pass on an empty string.
    ASSERT_FALSE(metainfo.empty()) << LINETRAIL_METAINFO " was not written";
    EXPECT_EQ(validation_findings(LINETRAIL_METAINFO), "");
    EXPECT_NE(metainfo.find("<content_rating type=\"oars-1.1\"/>"), std::string::npos);
    // No homepage, bug tracker or other site: none made up.
    EXPECT_EQ(metainfo.find("<url"), std::string::npos) << metainfo;
    EXPECT_EQ(metainfo.find("<!--"), std::string::npos) << "the screenshot's place left in:\n" << metainfo;
    const bool listed = metainfo.find("<screenshots>") != std::string::npos;
    // Holds both ways: a screenshot listed without an address fails, and so does an address given
    // to the build without a screenshot listed.
    EXPECT_EQ(listed, std::string(LINETRAIL_SCREENSHOT_URL).size() > 0)
        << "a screenshot is listed only where the build was told where it is published";
}

TEST_F(Metainfo, GivenWhereItIsPublishedItListsTheProgramsOwnScreenshotAtItsSize) {
    ScratchDirectory scratch;
    const std::string written = scratch.file("metainfo.xml");
    const std::string address = "https://screenshots.example/linetrail.png";
    // The same scale goes to the snapshot below, which ties the two sizes together. At a scale of
    // 2 this would be 640 by 480.
    const int width = 320 * LINETRAIL_SCREENSHOT_SCALE;
    const int height = 240 * LINETRAIL_SCREENSHOT_SCALE;
    // CMake's script mode: the -D values have to stand before -P, or the script does not see them.
    const RunResult made =
        run_to_end({LINETRAIL_CMAKE, "-DSOURCE=" LINETRAIL_METAINFO_SOURCE, "-DOUTPUT=" + written,
                    "-DSCREENSHOT_URL=" + address, "-DWIDTH=" + std::to_string(width),
                    "-DHEIGHT=" + std::to_string(height), "-P", LINETRAIL_METAINFO_SCRIPT});
    ASSERT_EQ(made.exit_status, 0) << made.out << made.err;
    EXPECT_EQ(validation_findings(written), "");
    const std::string metainfo = read_file(written);
    std::smatch image;
    // The groups are 1 the width, 2 the height and 3 the address; \s* leaves the layout between
    // tags free. The match refers into `metainfo`, so that string must stay alive and unchanged
    // while `image` is used.
    ASSERT_TRUE(std::regex_search(
        metainfo, image,
        std::regex("<screenshot type=\"default\">\\s*<caption>[^<]+</caption>\\s*"
                   "<image type=\"source\" width=\"([0-9]+)\" height=\"([0-9]+)\">([^<]+)</image>")))
        << metainfo;
    EXPECT_EQ(image[3], address);

    // The picture the build makes to publish there: the window's view.
    const std::string shot = scratch.file("screenshot.png");
    const RunResult run =
        run_linetrail({"--display=none", "--clock=00:00:37", "--stop-after=3000", "--snapshot=" + shot,
                       "--snapshot-scale=" + std::to_string(LINETRAIL_SCREENSHOT_SCALE)});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    std::string problem;
    const auto picture = read_png(shot, &problem);
    ASSERT_TRUE(picture) << problem;
    // Compared as text, since the attributes were captured as text. The sizes come from the
    // picture itself, so a wrong WIDTH or HEIGHT in the metainfo shows up here.
    EXPECT_EQ(std::to_string(picture->width), image[1].str());
    EXPECT_EQ(std::to_string(picture->height), image[2].str());
}

TEST_F(Metainfo, RefusesAScreenshotAddressThatIsNotHttps) {
    ScratchDirectory scratch;
    const std::string written = scratch.file("metainfo.xml");
    const RunResult made =
        run_to_end({LINETRAIL_CMAKE, "-DSOURCE=" LINETRAIL_METAINFO_SOURCE, "-DOUTPUT=" + written,
                    "-DSCREENSHOT_URL=file:///usr/share/linetrail.png", "-P", LINETRAIL_METAINFO_SCRIPT});
    EXPECT_NE(made.exit_status, 0);
    // The message is checked besides the status, as a script that failed for another reason, a
    // wrong path say, would also end with a status other than 0.
    EXPECT_NE(made.err.find("must be an https address"), std::string::npos) << made.err;
    EXPECT_FALSE(std::filesystem::exists(written)) << "nothing half-written";
}

}  // namespace
}  // namespace linetrail::test_support
