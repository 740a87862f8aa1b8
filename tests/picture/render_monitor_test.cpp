// The monitor as the front ends show it: the adapter's picture, and the
// cursor over it only while lit, in its cell's foreground colour.
#include "host/picture/render_monitor.h"

#include <gtest/gtest.h>

#include <string>

#include "test_name.h"

namespace linetrail::host {
namespace {

struct MonitorCase {
    const char* what;
    std::uint8_t start_mode;
    int cell_width;  // the cursor's cell at row 0, column 0
    int cell_height;
    int first_line;  // the scan lines of the power-on cursor
    int last_line;
    std::uint32_t colour;  // the foreground of a blank cell, attribute 07h
};

class RenderMonitor : public testing::TestWithParam<MonitorCase> {};

TEST_P(RenderMonitor, IsTheAdaptersPictureWithTheCursorDrawnInWhileLit) {
    const MonitorCase& c = GetParam();
    pc::VirtualPc::Config config;
    config.start_mode = c.start_mode;
    const pc::VirtualPc machine(config);
    pc::Screen adapter;
    machine.render(adapter);

    pc::Screen unlit;
    render_monitor(machine, false, unlit);
    EXPECT_EQ(unlit.pixels, adapter.pixels);

    pc::Screen lit;
    render_monitor(machine, true, lit);
    ASSERT_EQ(lit.width, adapter.width);
    ASSERT_EQ(lit.height, adapter.height);
    for (int y = 0; y < lit.height; ++y) {
        for (int x = 0; x < lit.width; ++x) {
            const bool in_cursor =
                x < c.cell_width && y >= c.first_line && y <= c.last_line && y < c.cell_height;
            EXPECT_EQ(lit.at(x, y), in_cursor ? c.colour : adapter.at(x, y))
                << c.what << " at " << x << ',' << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PowerOn, RenderMonitor,
                         testing::Values(MonitorCase{"colour 80 columns", 3, 8, 8, 6, 7, 0xAAAAAA},
                                         MonitorCase{"colour 40 columns", 1, 8, 8, 6, 7, 0xAAAAAA},
                                         MonitorCase{"monochrome", 7, 9, 14, 11, 12, 0x00AA00}),
                         [](const auto& info) { return test_support::test_name(info.param.what); });

}  // namespace
}  // namespace linetrail::host
