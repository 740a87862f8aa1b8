// A scaled recording's frames are drawn again only where the monitor
// changed, so a frame of a large recording costs what changed rather than
// its size (what lets a stop signal be acted on at once at any scale); each
// frame is still the picture drawn whole, the rows it names hold every pixel
// that changed, and the GIF made from them is the one whole pictures make.
#include "host/recording/recorded_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/program_run/program_run.h"
#include "host/recording/gif_frame_encoder.h"
#include "host/recording/run_recording.h"

namespace linetrail::host {
namespace {

std::vector<std::uint8_t> whole_file(FrameEncoder& encoder) {
    std::vector<std::uint8_t> file = encoder.take_bytes();
    std::string problem;
    const auto rest = encoder.finish(problem);
    EXPECT_TRUE(rest) << problem;
    if (rest) file.insert(file.end(), rest->begin(), rest->end());
    return file;
}

class ScaledRecordedFrames : public testing::TestWithParam<int> {};

TEST_P(ScaledRecordedFrames, AreDrawnWhereTheyChangedAndMakeTheFileWholePicturesMake) {
    const int scale = GetParam();
    pc::VirtualPc::Config config;
    config.start_time = {12, 0, 37, 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    pc::VirtualPc machine(config);
    const pc::VirtualPc& m = machine;
    ProgramRun run(machine, {}, 600);
    RecordedFrames frames(scale);
    std::unique_ptr<GifFrameEncoder> from_changes;
    std::unique_ptr<GifFrameEncoder> from_wholes;
    pc::Screen before;
    int frames_of_few_rows = 0;
    int count = 0;
    for (std::uint32_t step = 1; step <= 600 && run.run_to(step); ++step, ++count) {
        if (count == 0) {
            frames.start(m);
            from_changes =
                std::make_unique<GifFrameEncoder>(frames.width(), frames.height(), monitor_colours(m));
            from_wholes =
                std::make_unique<GifFrameEncoder>(frames.width(), frames.height(), monitor_colours(m));
        }
        const pc::Screen& picture = frames.picture(m);
        const RowSpan changed = frames.picture_changed();
        RecordedFrames fresh(scale);
        fresh.start(m);
        const pc::Screen& whole = fresh.picture(m);
        ASSERT_EQ(picture.pixels, whole.pixels) << "step " << step;
        if (!before.pixels.empty()) {
            for (int y = 0; y < picture.height; ++y) {
                if (y >= changed.begin && y < changed.end) continue;
                const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
                const auto row_before =
                    before.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
                ASSERT_TRUE(std::equal(row, row + picture.width, row_before))
                    << "step " << step << ": row " << y << " changed outside " << changed.begin << "-"
                    << changed.end;
            }
        }
        if (changed.end - changed.begin < picture.height / 2) ++frames_of_few_rows;
        before = picture;
        std::string problem;
        ASSERT_TRUE(from_changes->add_frame(picture, changed, 10, problem)) << problem;
        ASSERT_TRUE(from_wholes->add_frame(whole, 10, problem)) << problem;
    }
    ASSERT_GT(count, 300);
    // A step changes few rows (a line, mostly), and those frames cost that.
    EXPECT_GT(frames_of_few_rows, count / 3);
    EXPECT_EQ(whole_file(*from_changes), whole_file(*from_wholes));
}

INSTANTIATE_TEST_SUITE_P(RecordedFrames, ScaledRecordedFrames, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "scale_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace linetrail::host
