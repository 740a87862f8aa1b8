// The manual page's OPTIONS against the option table: every option the
// program takes has an entry of its own there, spelled and with its value
// named as --help shows it, and the page lists none the program lacks. The
// page is written by hand, for its prose; this is what keeps it whole.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_contents.h"
#include "host/config/options.h"

namespace linetrail::host {
namespace {

// A macro line's arguments, split as roff splits them: at blanks, except
// inside double quotes.
std::vector<std::string> arguments_of(const std::string& line) {
    std::vector<std::string> arguments;
    std::string argument;
    bool quoted = false;
    bool in_argument = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            in_argument = true;
        } else if (c == ' ' && !quoted) {
            if (in_argument) arguments.push_back(argument);
            argument.clear();
            in_argument = false;
        } else {
            argument += c;
            in_argument = true;
        }
    }
    if (in_argument) arguments.push_back(argument);
    return arguments;
}

// The text a tag line (".BI \-\-clock= HH:MM:SS") prints: .B joins its
// arguments with blanks, the alternating-font macros (.BI, .BR, ...) without;
// font changes dropped, \- a hyphen.
std::string printed_text(const std::string& line) {
    std::vector<std::string> words = arguments_of(line);
    if (words.empty()) return "";
    const std::string macro = words.front();
    words.erase(words.begin());
    std::string joined;
    if (!macro.starts_with(".")) {
        joined = line;
    } else {
        const bool alternating = macro.size() == 3;
        for (const std::string& word : words)
            joined.append(joined.empty() || alternating ? "" : " ").append(word);
    }
    std::string text;
    for (std::size_t at = 0; at < joined.size(); ++at) {
        if (joined[at] == '\\' && at + 1 < joined.size()) {
            const char escape = joined[at + 1];
            if (escape == '-') {
                text += '-';
                ++at;
            } else if (escape == 'f') {
                at += joined.compare(at + 2, 1, "(") == 0 ? 4 : 2;
            } else if (escape == '%' || escape == '&') {
                ++at;
            } else {
                text += joined[at];
            }
            continue;
        }
        text += joined[at];
    }
    return text;
}

// The OPTIONS section's entries: the text of each tag (the line after a
// .TP), as "-h, --help" or "--clock=HH:MM:SS[.CC]".
std::vector<std::string> option_tags(const std::string& page) {
    std::vector<std::string> tags;
    std::stringstream in(page);
    bool in_options = false;
    bool tag_next = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".SH")) in_options = line == ".SH OPTIONS";
        if (!in_options) continue;
        if (tag_next) tags.push_back(printed_text(line));
        tag_next = line == ".TP";
    }
    return tags;
}

// Each spelling a tag lists, with its value: "--clock=HH:MM:SS[.CC]" -> itself,
// "-h, --help" -> "-h" and "--help".
std::vector<std::string> spellings_in(const std::string& tag) {
    std::vector<std::string> spellings;
    std::size_t start = 0;
    while (start <= tag.size()) {
        const std::size_t comma = tag.find(", ", start);
        spellings.push_back(tag.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    return spellings;
}

std::set<std::string> listed_spellings() {
    std::set<std::string> listed;
    for (const std::string& tag : option_tags(test_support::read_file(LINETRAIL_MAN_PAGE))) {
        for (const std::string& spelling : spellings_in(tag)) listed.insert(spelling);
    }
    return listed;
}

// What the page must show for an option, as --help labels it: each "--"
// and single-letter spelling, the value after the long one.
std::vector<std::string> expected_spellings(const OptionDefinition& definition) {
    std::vector<std::string> expected;
    for (const std::string_view name : definition.spellings()) {
        if (!name.starts_with("--") && name.size() != 2) continue;  // -root: said in the entry's text
        std::string spelling(name);
        if (definition.kind == OptionDefinition::Kind::value && name.starts_with("--"))
            spelling.append("=").append(definition.value);
        expected.push_back(spelling);
    }
    return expected;
}

TEST(ManualPage, ItsOptionsSectionHasEntries) {
    // The reader itself, on entries of each kind the page uses.
    EXPECT_EQ(printed_text(".BI \\-\\-clock= HH:MM:SS\\fR[\\fP.CC\\fR]\\fP"), "--clock=HH:MM:SS[.CC]");
    EXPECT_EQ(printed_text(".BR \\-h \", \" \\-\\-help"), "-h, --help");
    EXPECT_EQ(printed_text(".B \\-\\-root"), "--root");
    EXPECT_EQ(spellings_in("-h, --help"), (std::vector<std::string>{"-h", "--help"}));
    EXPECT_GE(listed_spellings().size(), 10u)
        << "the page at " LINETRAIL_MAN_PAGE " lists hardly any options";
}

class ManualPageEntry : public testing::TestWithParam<const OptionDefinition*> {};

TEST_P(ManualPageEntry, ListsTheOptionAsHelpLabelsIt) {
    const std::set<std::string> listed = listed_spellings();
    for (const std::string& spelling : expected_spellings(*GetParam())) {
        EXPECT_TRUE(listed.count(spelling))
            << spelling << " has no entry under OPTIONS in " LINETRAIL_MAN_PAGE " (a .TP with it as its tag)";
    }
}

std::vector<const OptionDefinition*> every_option() {
    std::vector<const OptionDefinition*> options;
    for (const OptionDefinition& definition : option_definitions()) options.push_back(&definition);
    return options;
}

// "--record-every" -> "record_every".
std::string option_name(const testing::TestParamInfo<const OptionDefinition*>& info) {
    std::string name;
    for (const char c : info.param->long_name().substr(2)) name += c == '-' ? '_' : c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryOption, ManualPageEntry, testing::ValuesIn(every_option()), option_name);

TEST(ManualPage, ListsNoOptionTheProgramLacks) {
    std::set<std::string> known;
    for (const OptionDefinition& definition : option_definitions()) {
        for (const std::string& spelling : expected_spellings(definition)) known.insert(spelling);
    }
    for (const std::string& spelling : listed_spellings()) {
        EXPECT_TRUE(known.count(spelling)) << spelling << ": listed in the manual page but not an option";
    }
}

}  // namespace
}  // namespace linetrail::host
