// Shift+F12's recording as the run loop drives it: started and finished by
// toggling, a frame every K steps from the next multiple of K, and the line
// each toggle says; a folder it cannot write in and a stop before the first
// frame leave nothing behind.
#include "host/recording/key_recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "decoded_gif.h"
#include "file_contents.h"
#include "host/program_run/machine_config.h"
#include "host/program_run/program_run.h"
#include "scratch_directory.h"

namespace linetrail::host {
namespace {

using test_support::read_bytes;
using test_support::ScratchDirectory;

// Where the recordings of the test at hand go: a function without state
// of its own, as the recording takes one.
std::string g_folder;
std::string in_folder(std::string_view extension) {
    return g_folder + "/shot" + std::string(extension);
}

class KeyRecordingTest : public testing::Test {
  protected:
    void SetUp() override {
        g_folder = scratch_.file("");
        g_folder.pop_back();
    }

    // Runs to `step`, taking the recording's frames as the run loop does.
    void run_to(std::uint32_t step, KeyRecording& recording) {
        while (run_.steps_done() < step) {
            std::uint32_t last = step;
            if (const std::uint32_t frame = recording.next_frame_after(run_.steps_done()); frame != 0)
                last = std::min(last, frame);
            ASSERT_TRUE(run_.run_to(last));
            if (recording.frame_due(run_.steps_done())) recording.take_frame(run_.machine());
        }
    }

    ScratchDirectory scratch_;
    Options options_;
    pc::VirtualPc machine_{machine_config(options_)};
    ProgramRun run_{machine_, {}, 0};
};

TEST_F(KeyRecordingTest, RecordsTheStepsBetweenTwoToggles) {
    KeyRecording recording(options_.record, 300, in_folder);
    run_to(10, recording);
    EXPECT_EQ(recording.toggle(), "recording to " + g_folder + "/shot.gif (Shift+F12 stops)");
    EXPECT_TRUE(recording.recording());
    run_to(70, recording);
    EXPECT_EQ(recording.toggle(), "recording saved as " + g_folder + "/shot.gif");
    EXPECT_FALSE(recording.recording());
    EXPECT_FALSE(recording.failed());
    run_to(100, recording);  // nothing more taken
    const DecodedGif gif(read_bytes(g_folder + "/shot.gif"));
    ASSERT_TRUE(gif.ok());
    // Steps 12, 18, ... 66: the multiples of 6 after the first toggle up to the second.
    EXPECT_EQ(gif->ImageCount, 10);
    EXPECT_EQ(scratch_.names(), std::vector<std::string>{"shot.gif"});
}

TEST_F(KeyRecordingTest, WritesTheFormatItIsGiven) {
    options_.record.key_format = RecordingFormat::webp;
    KeyRecording recording(options_.record, 300, in_folder);
    EXPECT_EQ(recording.toggle(), "recording to " + g_folder + "/shot.webp (Shift+F12 stops)");
    run_to(60, recording);
    EXPECT_EQ(recording.finish(), "recording saved as " + g_folder + "/shot.webp");
    const auto bytes = read_bytes(g_folder + "/shot.webp");
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WEBP");
}

TEST_F(KeyRecordingTest, StoppedBeforeItsFirstFrameLeavesNoFile) {
    KeyRecording recording(options_.record, 300, in_folder);
    run_to(1, recording);
    recording.toggle();
    run_to(5, recording);
    EXPECT_EQ(recording.toggle(), "recording not saved: it stopped before its first frame");
    EXPECT_FALSE(recording.failed()) << "nothing was there to write";
    EXPECT_TRUE(scratch_.names().empty());
}

TEST_F(KeyRecordingTest, AFolderItCannotWriteInIsSaidAndNothingStarts) {
    g_folder = scratch_.file("missing");
    KeyRecording recording(options_.record, 300, in_folder);
    const std::string said = recording.toggle();
    EXPECT_EQ(said.rfind("recording not started: ", 0), 0u) << said;
    EXPECT_NE(said.find("missing"), std::string::npos) << said;
    EXPECT_FALSE(recording.recording());
    EXPECT_TRUE(recording.failed());
    EXPECT_EQ(recording.finish(), "");
    EXPECT_TRUE(scratch_.names().empty());
}

TEST_F(KeyRecordingTest, FinishingWithNoneGoingOnSaysNothing) {
    KeyRecording recording(options_.record, 300, in_folder);
    EXPECT_EQ(recording.finish(), "");
    EXPECT_FALSE(recording.recording());
    EXPECT_EQ(recording.next_frame_after(0), 0u);
}

TEST_F(KeyRecordingTest, AGoingOnRecordingIsWrittenWhenItGoes) {
    {
        KeyRecording recording(options_.record, 300, in_folder);
        recording.toggle();
        run_to(30, recording);
    }
    const DecodedGif gif(read_bytes(g_folder + "/shot.gif"));
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(gif->ImageCount, 5);
}

}  // namespace
}  // namespace linetrail::host
