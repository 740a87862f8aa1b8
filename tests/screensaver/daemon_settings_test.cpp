// The screensaver daemon's settings file for linetrail
// (data/xscreensaver/linetrail.xml): its speed slider starts in the middle,
// at the original pace, and its description carries the "Written by" line
// the settings dialog shows as the heading of the description.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "file_contents.h"
#include "host/config/options.h"

namespace linetrail::test_support {
namespace {

std::string settings() {
    return read_file(LINETRAIL_XSCREENSAVER_SETTINGS);
}

// The value of `name` in the element that starts `element` ("<number id=\"speed\""), or "".
std::string attribute(const std::string& element, const std::string& name) {
    const std::string text = settings();
    const std::size_t start = text.find(element);
    if (start == std::string::npos) return "";
    const std::string tag = text.substr(start, text.find('>', start) - start);
    std::smatch found;
    if (!std::regex_search(tag, found, std::regex("\\s" + name + "=\"([^\"]*)\""))) return "";
    return found[1];
}

// The speed a run gets from the daemon's command with the slider at `position`:
// the slider's arg, with its % as the position, after --root.
std::uint32_t speed_at(const std::string& position) {
    std::string arg = attribute("<number id=\"speed\"", "arg");
    const std::size_t percent = arg.find('%');
    if (percent == std::string::npos) {
        ADD_FAILURE() << "the slider's arg has no %: " << arg;
        return 0;
    }
    arg.replace(percent, 1, position);
    std::vector<std::string> words{"linetrail", "--root"};
    for (std::size_t start = 0; start <= arg.size();) {
        const std::size_t blank = arg.find(' ', start);
        words.push_back(arg.substr(start, blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    const host::CommandLine line = host::parse_command_line(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.action, host::CommandLine::Action::run) << arg << ": " << line.message;
    return line.options.speed.value_or(0);
}

TEST(DaemonSettings, TheSpeedSliderStartsNearItsMiddleAtTheOriginalPace) {
    const double low = std::stod(attribute("<number id=\"speed\"", "low"));
    const double high = std::stod(attribute("<number id=\"speed\"", "high"));
    const std::string default_value = attribute("<number id=\"speed\"", "default");
    const double at = (std::stod(default_value) - low) / (high - low);
    EXPECT_GE(at, 0.4) << "the default sits at " << at * 100 << " % of the slider";
    EXPECT_LE(at, 0.6) << "the default sits at " << at * 100 << " % of the slider";
    EXPECT_EQ(speed_at(default_value), 300u) << "the default is the window's pace";
}

TEST(DaemonSettings, TheSpeedSliderRunsFromATenthToTenTimesTheOriginalPace) {
    EXPECT_EQ(speed_at(attribute("<number id=\"speed\"", "low")), 30u);
    EXPECT_EQ(speed_at(attribute("<number id=\"speed\"", "high")), 3000u);
    // Halfway between the middle and either end: the same factor each way.
    const std::uint32_t quarter = speed_at("25");
    const std::uint32_t three_quarters = speed_at("75");
    EXPECT_NEAR(300.0 / quarter, three_quarters / 300.0, 0.01);
}

TEST(DaemonSettings, TheDescriptionEndsWithWhoWroteItAndTheYear) {
    const std::string text = settings();
    const std::size_t start = text.find("<_description>");
    const std::size_t end = text.find("</_description>");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string description = text.substr(start, end - start);
    std::smatch found;
    ASSERT_TRUE(
        std::regex_search(description, found, std::regex("\n\nWritten by ([^;\n]+); ([0-9]{4})\\.\n\\s*$")))
        << description;
    // Whoever the licence names, in the year it gives.
    const std::string copyright = read_file(LINETRAIL_COPYRIGHT_FILE);
    EXPECT_NE(copyright.find("\nCopyright: " + found[2].str() + " " + found[1].str() + "\n"),
              std::string::npos)
        << found[0] << " is not who the copyright file names:\n"
        << copyright;
}

}  // namespace
}  // namespace linetrail::test_support
