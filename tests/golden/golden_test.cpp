// Golden screens: every folder under cases/ holds the options of one run
// (`args`, one per line) and the screen that run must end on
// (`baseline.png`). The run is the real `linetrail` binary; the comparison
// is pixel by pixel. `update-baselines` rewrites the pictures after a
// deliberate change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail {
namespace {

namespace fs = std::filesystem;
using test_support::read_png;
using test_support::run_linetrail;
using test_support::ScratchDirectory;

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(LINETRAIL_GOLDEN_CASES)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> read_arguments(const fs::path& file) {
    std::vector<std::string> arguments;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') arguments.push_back(line);
    }
    return arguments;
}

class GoldenScreenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenScreenTest, MatchesItsBaseline) {
    const fs::path folder = fs::path(LINETRAIL_GOLDEN_CASES) / GetParam();
    ScratchDirectory scratch;
    std::vector<std::string> arguments = read_arguments(folder / "args");
    ASSERT_FALSE(arguments.empty()) << folder / "args";
    arguments.push_back("--snapshot=" + scratch.file("actual.png"));
    const auto run = run_linetrail(arguments);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exit_status, 0) << run.err;

    std::string problem;
    const auto expected = read_png((folder / "baseline.png").string(), &problem);
    ASSERT_TRUE(expected) << problem;
    const auto actual = read_png(scratch.file("actual.png"), &problem);
    ASSERT_TRUE(actual) << problem;
    EXPECT_EQ(describe_difference(*actual, *expected), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenScreenTest, ::testing::ValuesIn(case_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace linetrail
