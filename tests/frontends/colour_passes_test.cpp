// Which colour pass writes each changed cell, on one row written as text:
// 'g' a changed green cell, 'b' a changed brown one, '_' a changed space,
// '.' a cell that did not change. Green is the first pass (0), brown the
// second (1).
#include "host/frontends/terminal/colour_passes.h"

#include <gtest/gtest.h>

#include <string>

#include "test_name.h"

namespace linetrail::host {
namespace {

constexpr TerminalColour kGreen = 0x00AA00;
constexpr TerminalColour kBrown = 0xAA5500;

struct PassCase {
    const char* what;
    const char* row;
    const char* passes;  // for each changed cell, left to right
};

class ColourPassChoice : public testing::TestWithParam<PassCase> {};

TEST_P(ColourPassChoice, PutsEachSpaceWhereItCostsNoHopOfItsOwn) {
    const PassCase& c = GetParam();
    const std::string row = c.row;
    CellFrame frame;
    frame.reset(static_cast<int>(row.size()), 1);
    std::vector<CellPlace> changed;
    for (int column = 0; column < frame.columns; ++column) {
        const char what = row[static_cast<std::size_t>(column)];
        if (what == '.') continue;
        changed.push_back({column, 0});
        if (what == 'g') frame.at(column, 0) = {U'\u2801', kGreen, 0};
        if (what == 'b') frame.at(column, 0) = {U'\u28FF', kBrown, 0};
        if (what == '_') frame.at(column, 0) = {U' ', kBrown, 0};  // a space's foreground means nothing
    }
    ColourPasses passes;
    const std::vector<std::uint32_t>& chosen = passes.choose(changed, frame, {kGreen, kBrown});
    std::string got;
    for (const std::uint32_t pass : chosen) got += static_cast<char>('0' + pass);
    EXPECT_EQ(got, c.passes) << row;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ColourPassChoice,
    testing::Values(PassCase{"coloured cells in their own colour's pass", "g.b.g", "010"},
                    PassCase{"a space after a brown cell goes with it", "b_", "11"},
                    PassCase{"a space before a brown cell goes with it", "_b", "11"},
                    PassCase{"spaces side by side go together", "b___.g", "11110"},
                    PassCase{"a space between two colours goes with the earlier pass", "b_g", "100"},
                    PassCase{"two runs of spaces go each with its own neighbour", "b_.._g", "1100"},
                    PassCase{"a lone space goes with the nearer changed cell after it", "g....._.b", "011"},
                    PassCase{"a lone space goes with the nearer changed cell before it", "g._....b", "001"},
                    PassCase{"at equal distances the cell before wins", "b.._..g", "110"},
                    PassCase{"spaces alone go in the first pass", "._._", "00"},
                    PassCase{"a space with nothing after it goes with the cell before", "b.._", "11"}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
