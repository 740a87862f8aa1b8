// A window drawn frame after frame from what changed only is, after every
// frame, the picture drawn whole, and the rectangles put on screen hold
// every window pixel that changed. Checked on the program's own run, whose
// lines change a few pixels of many rows, at the usual size and at sizes
// that are no whole multiple of the picture.
#include "host/picture/picture_drawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/picture/monitor_picture.h"
#include "host/program_run/program_run.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

struct DrawCase {
    const char* what;
    WindowSize window;
    bool stretch;
    std::uint32_t extra_bits;
    Look look = Look::sharp;
};

class DrawnFromChanges : public testing::TestWithParam<DrawCase> {};

std::string where(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

TEST_P(DrawnFromChanges, IsThePictureDrawnWholeAfterEveryFrameAndPutsEveryChangedPixel) {
    const DrawCase& c = GetParam();
    const std::size_t size = static_cast<std::size_t>(c.window.width) * c.window.height;
    std::vector<std::uint32_t> pixels(size, 0x12345678);
    std::vector<std::uint32_t> shown = pixels;  // what the screen shows after the puts
    std::vector<std::uint32_t> whole(size);
    const WindowPixels window{pixels.data(), c.window.width, c.window.height, c.window.width, c.extra_bits};
    const WindowPixels whole_window{whole.data(), c.window.width, c.window.height, c.window.width,
                                    c.extra_bits};
    const PictureRect place = picture_place(c.window, 0, c.stretch);

    pc::VirtualPc::Config config;
    config.start_time = {12, 0, 37, 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    pc::VirtualPc machine(config);
    MonitorPicture picture;
    PictureDrawer drawer;
    PictureDrawer whole_drawer;
    drawer.set_look(c.look);
    whole_drawer.set_look(c.look);
    int frames = 0;
    int frames_with_few_puts = 0;
    ProgramRun run(machine, {}, 400);
    const pc::VirtualPc& m = machine;
    // Five steps a frame, as at the default speed; the first frames draw
    // the mode's change from text to graphics.
    bool failed = false;
    for (std::uint32_t step = 1; step <= 400 && !failed && run.run_to(step); step += 5) {
        picture.update(m, false);
        const std::vector<PictureRect>& put = drawer.draw(picture, frames == 0, place, window);
        for (const PictureRect& rect : put) {
            for (int y = rect.y; y < rect.y + rect.height; ++y) {
                for (int x = rect.x; x < rect.x + rect.width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * c.window.width + x;
                    shown[at] = pixels[at];
                }
            }
        }
        if (put.size() <= 32) ++frames_with_few_puts;
        ++frames;
        // The picture made afresh, as a first frame makes it.
        MonitorPicture fresh;
        fresh.update(m, false);
        whole_drawer.draw(fresh, true, place, whole_window);
        for (int y = 0; y < c.window.height && !failed; ++y) {
            for (int x = 0; x < c.window.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * c.window.width + x;
                if (pixels[at] != whole[at]) {
                    ADD_FAILURE() << "step " << step << ": drawn " << std::hex << pixels[at] << ", whole "
                                  << whole[at] << " at " << where(x, y);
                    failed = true;
                    break;
                }
                if (shown[at] != whole[at]) {
                    ADD_FAILURE() << "step " << step << ": changed but not put at " << where(x, y);
                    failed = true;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(frames, 80);
    // A frame changes ten lines' worth of pixels: a few rectangles put it.
    EXPECT_GE(frames_with_few_puts, frames * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DrawnFromChanges,
    testing::Values(DrawCase{"960x720", {960, 720}, false, 0},
                    DrawCase{"with alpha 1000x750", {1000, 750}, false, 0xFF000000},
                    DrawCase{"odd size 701x523 with bars", {701, 523}, false, 0},
                    DrawCase{"stretched 800x300", {800, 300}, true, 0},
                    DrawCase{"whole 960x720", {960, 720}, false, 0, Look::whole},
                    DrawCase{"whole 1000x750", {1000, 750}, false, 0xFF000000, Look::whole},
                    DrawCase{"crt 960x720", {960, 720}, false, 0, Look::crt},
                    DrawCase{"crt odd 701x523", {701, 523}, false, 0xFF000000, Look::crt}),
    [](const auto& info) { return test_support::test_name(info.param.what); });

TEST(DrawnFromChanges, NothingChangedPutsNothing) {
    pc::VirtualPc machine{pc::VirtualPc::Config{}};
    MonitorPicture picture;
    PictureDrawer drawer;
    std::vector<std::uint32_t> pixels(640 * 480);
    const WindowPixels window{pixels.data(), 640, 480, 640, 0};
    const PictureRect place = picture_place({640, 480}, 0, false);
    picture.update(machine, false);
    EXPECT_EQ(drawer.draw(picture, true, place, window), (std::vector<PictureRect>{{0, 0, 640, 480}}));
    picture.update(machine, false);
    EXPECT_TRUE(drawer.draw(picture, false, place, window).empty());
}

TEST(DrawnFromChanges, AnotherLookDrawsTheWholeWindowAgain) {
    pc::VirtualPc machine{pc::VirtualPc::Config{}};
    MonitorPicture picture;
    PictureDrawer drawer;
    std::vector<std::uint32_t> pixels(960 * 720);
    const WindowPixels window{pixels.data(), 960, 720, 960, 0};
    const PictureRect place = picture_place({960, 720}, 0, false);
    picture.update(machine, false);
    drawer.draw(picture, true, place, window);
    picture.update(machine, false);
    drawer.set_look(Look::crt);
    EXPECT_EQ(drawer.draw(picture, false, place, window), (std::vector<PictureRect>{{0, 0, 960, 720}}));
    std::vector<std::uint32_t> expected(960 * 720);
    draw_look_frame(Look::crt, picture.screen(), place, {expected.data(), 960, 720, 960, 0});
    EXPECT_EQ(pixels, expected);
}

}  // namespace
}  // namespace linetrail::host
