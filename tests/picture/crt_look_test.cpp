// The crt look against its formula, worked out here pixel by pixel in plain
// arithmetic: the tables for every row class, mask column and five colours,
// and every window pixel of frames drawn in it at three window sizes and in
// an 80-column text mode, with the bars black and each screen row given
// the same rows.
#include "host/picture/crt_look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/picture/look_drawer.h"
#include "host/program_run/program_run.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

// The adapter's colours, written out rather than taken from the machine.
constexpr std::uint32_t kColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

int colour_number(std::uint32_t pixel) {
    return static_cast<int>(std::find(std::begin(kColours), std::end(kColours), pixel) -
                            std::begin(kColours));
}

// The manual's formula: row weights 256, 224, 112 (centre, edge, gap); the
// mask 256 for the column's own channel (red, green, blue from the left),
// 176 for the others; taps 160, 40, 8.
std::uint32_t formula(int row_class, int column, const std::array<int, 5>& c) {
    const long long row_weight[] = {256, 224, 112};
    std::uint32_t pixel = 0;
    for (int shift : {16, 8, 0}) {
        const bool own =
            (column == 0 && shift == 16) || (column == 1 && shift == 8) || (column == 2 && shift == 0);
        const long long f = row_weight[row_class] * (own ? 256 : 176);
        const auto p = [&](int i) { return static_cast<long long>(kColours[c[i]] >> shift & 0xFF); };
        long long value = 160 * p(2) * f / (1 << 24) + 40 * (p(1) + p(3)) * f / (1 << 24) +
                          8 * (p(0) + p(4)) * f / (1 << 24);
        value = std::min<long long>(value, 255);
        pixel |= static_cast<std::uint32_t>(value) << shift;
    }
    return pixel;
}

TEST(CrtTables, HoldTheFormulaForEveryRowClassColumnAndFiveColours) {
    const CrtTables& tables = crt_tables();
    int wrong = 0;
    for (int row_class = 0; row_class < 3 && wrong < 5; ++row_class) {
        for (int column = 0; column < 3; ++column) {
            for (int n = 0; n < 16 * 16 * 16 * 16 * 16 && wrong < 5; ++n) {
                const std::array<int, 5> c{n & 15, n >> 4 & 15, n >> 8 & 15, n >> 12 & 15, n >> 16 & 15};
                const std::uint32_t from_tables = tables.pixel(static_cast<CrtRow>(row_class), column, c);
                const std::uint32_t expected = formula(row_class, column, c);
                if (from_tables != expected) {
                    ADD_FAILURE() << "class " << row_class << " column " << column << " colours " << c[0]
                                  << "," << c[1] << "," << c[2] << "," << c[3] << "," << c[4] << ": "
                                  << std::hex << from_tables << ", not " << expected;
                    ++wrong;
                }
            }
        }
    }
}

TEST(CrtTables, WorkedValues) {
    // White all round, on the centre row and red's column: red is
    // 160*255*2^16/2^24 = 159.4, 40*510*2^16/2^24 = 79.7, 8*510*2^16/2^24
    // = 15.9: 159 + 79 + 15 = 253 (0xFD); green and blue, F = 256 * 176,
    // 109.6, 54.8 and 11.0 less a hair: 109 + 54 + 10 = 173 (0xAD).
    const std::array<int, 5> white{15, 15, 15, 15, 15};
    EXPECT_EQ(crt_tables().pixel(CrtRow::centre, 0, white), 0xFDADADu);
    // Black stays black on every row and column.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(crt_tables().pixel(CrtRow::gap, column, {0, 0, 0, 0, 0}), 0u);
}

TEST(CrtRows, TheGapIsLastAndEdgesCloseTheCentreFromFourRowsOn) {
    const auto classes = [](int rows) {
        std::string text;
        for (int row = 0; row < rows; ++row) text += "ceg"[static_cast<int>(crt_row_class(row, rows))];
        return text;
    };
    EXPECT_EQ(classes(1), "c");
    EXPECT_EQ(classes(2), "cg");
    EXPECT_EQ(classes(3), "ccg");
    EXPECT_EQ(classes(4), "eceg");
    EXPECT_EQ(classes(5), "ecceg");
}

struct CrtCase {
    const char* what;
    WindowSize window;
    bool text_mode;  // 640x200 in sixteen colours, else a frame of the program's run
    int rows_per_row;
    PictureRect place;
};

// The program's own screen part way through its run (mode 4), or an
// 80-column text screen of all sixteen colours, none next to its like.
pc::Screen source_screen(bool text_mode) {
    if (text_mode) {
        pc::Screen screen;
        screen.width = 640;
        screen.height = 200;
        for (int i = 0; i < 640 * 200; ++i) screen.pixels.push_back(kColours[(i * 7 + i / 640 * 3) % 16]);
        return screen;
    }
    pc::VirtualPc::Config config;
    config.start_time = {12, 0, 37, 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    pc::VirtualPc machine(config);
    ProgramRun run(machine, {}, 600);
    run.run_to(600);
    pc::Screen screen;
    machine.render(screen);
    return screen;
}

class CrtFrame : public testing::TestWithParam<CrtCase> {};

TEST_P(CrtFrame, EveryWindowPixelIsTheFormulaOfItsScreenPixelsRowClassAndColumn) {
    const CrtCase& c = GetParam();
    const pc::Screen screen = source_screen(c.text_mode);
    ASSERT_EQ(screen.height, 200);
    const auto layout = crt_layout(c.window, screen.width, screen.height);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->rows_per_row, c.rows_per_row);
    EXPECT_EQ(layout->place, c.place);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.window.width) * c.window.height, 0x123456);
    draw_look_frame(Look::crt, screen, picture_rect(c.window, 0),
                    {pixels.data(), c.window.width, c.window.height, c.window.width, 0});
    const int k = c.rows_per_row;
    int colours_seen = 0;
    std::array<bool, 16> seen{};
    int wrong = 0;
    for (int y = 0; y < c.window.height && wrong < 5; ++y) {
        for (int x = 0; x < c.window.width && wrong < 5; ++x) {
            const std::uint32_t drawn = pixels[static_cast<std::size_t>(y) * c.window.width + x];
            std::uint32_t expected = 0;
            if (x >= c.place.x && x < c.place.x + c.place.width && y >= c.place.y &&
                y < c.place.y + c.place.height) {
                const int column = x - c.place.x;
                const int sx = column * screen.width / c.place.width;
                const int sy = (y - c.place.y) / k;
                const int j = (y - c.place.y) % k;
                const int row_class = k >= 2 && j == k - 1 ? 2 : (k >= 4 && (j == 0 || j == k - 2) ? 1 : 0);
                std::array<int, 5> colours{};
                for (int t = -2; t <= 2; ++t)
                    colours[t + 2] = colour_number(screen.at(std::clamp(sx + t, 0, screen.width - 1), sy));
                if (!seen[colours[2]]) ++colours_seen;
                seen[colours[2]] = true;
                expected = formula(row_class, column % 3, colours);
            }
            if (drawn != expected) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << drawn << ", not " << expected;
                ++wrong;
            }
        }
    }
    // The program's frame: black and the lines of its colours so far.
    EXPECT_GE(colours_seen, c.text_mode ? 16 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CrtFrame,
    testing::Values(CrtCase{"960x720 3 rows a row", {960, 720}, false, 3, {80, 60, 800, 600}},
                    CrtCase{"1920x1080 5 rows a row", {1920, 1080}, false, 5, {293, 40, 1333, 1000}},
                    CrtCase{"odd 641x481 2 rows a row", {641, 481}, false, 2, {54, 40, 533, 400}},
                    CrtCase{"80 column text in 960x720", {960, 720}, true, 3, {80, 60, 800, 600}}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

TEST(CrtLook, AWindowLowerThanTheScreenShowsTheSharpPicture) {
    const PictureRect sharp = picture_rect({400, 190}, 0);
    EXPECT_EQ(look_place(Look::crt, {400, 190}, 320, 200, sharp), (LookPlace{Look::sharp, sharp, 0}));
}

}  // namespace
}  // namespace linetrail::host
