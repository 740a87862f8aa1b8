#include <gtest/gtest.h>
#include <libretro.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame_digest.h"
#include "frame_file.h"
#include "linetrail_binary.h"
#include "loaded_core.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "test_name.h"
#include "text_cursor_difference.h"

namespace linetrail::test_support {
namespace {

constexpr char kCore[] = LINETRAIL_LIBRETRO_CORE;

std::string clock_of(const std::string& run) {
    return "--clock=00:00:" + run;
}

// Frame N of the core, against the program's snapshot after the steps N
// frames make at the core's speed.
struct FrameCase {
    std::string what;
    std::string run;
    std::string speed;
    int frames;
    int steps;
};

class CoreFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(CoreFrame, IsTheProgramsSnapshotOfTheSameStep) {
    const FrameCase& c = GetParam();
    LoadedCore core(kCore, {c.run, c.speed});
    core.run_frames(c.frames);
    std::vector<std::string> run{clock_of(c.run), "--stop-after=" + std::to_string(c.steps)};
    if (c.speed != "300") run.push_back("--speed=" + c.speed);
    const Picture expected = snapshot_of_run(run);
    EXPECT_EQ(describe_difference(core.frame(), expected), "");
    EXPECT_EQ(core.frames_shown(), c.frames);
    EXPECT_EQ(core.shutdown_calls(), 0);
}

std::vector<FrameCase> frame_cases() {
    std::vector<FrameCase> cases;
    for (const std::string run : {"00", "37", "59"}) {
        for (const int frames : {1, 200, 601, 2000}) {
            cases.push_back(
                {"run " + run + " frame " + std::to_string(frames), run, "300", frames, 5 * frames});
        }
    }
    // The program paces a run given a speed: short runs keep these quick.
    cases.push_back({"run 37 at 60 steps a second frame 60 one step a frame", "37", "60", 60, 60});
    cases.push_back({"run 37 at 1200 steps a second frame 50 twenty steps a frame", "37", "1200", 50, 1000});
    cases.push_back({"run 12 at 1200 steps a second frame 1 twenty steps", "12", "1200", 1, 20});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Runs, CoreFrame, testing::ValuesIn(frame_cases()),
                         [](const auto& info) { return test_name(info.param.what); });

// START (or the keyboard's Esc) at frame K is Esc typed before that frame's first step: the program
// ends there, its text screen is the frame, and the core asks the front end
// to shut down, once.
struct StartCase {
    std::string what;
    std::string run;
    int frame;
    bool by_keyboard;  // the keyboard's Esc rather than the pad's START
    bool cursor_lit;   // at the moment the program ends
};

class StartPressed : public testing::TestWithParam<StartCase> {};

TEST_P(StartPressed, EndsTheProgramOnItsTextScreenAndShutsDown) {
    const StartCase& c = GetParam();
    LoadedCore core(kCore, {c.run, "300"});
    core.run_frames(c.frame - 1);
    EXPECT_EQ(core.shutdown_calls(), 0);
    if (c.by_keyboard) {
        core.press_key(RETROK_ESCAPE, 0);
        core.run_frame();
    } else {
        core.run_frame(true);
    }
    const Picture expected =
        snapshot_of_run({clock_of(c.run), "--keys=" + std::to_string(5 * (c.frame - 1) + 1) + ":esc"});
    if (c.cursor_lit) {
        EXPECT_NE(describe_difference(core.frame(), expected), "");
        EXPECT_EQ(difference_besides_cursor(core.frame(), expected), "");
    } else {
        EXPECT_EQ(describe_difference(core.frame(), expected), "");
    }
    EXPECT_EQ(core.shutdown_calls(), 1);
    EXPECT_EQ(core.geometry_width(), static_cast<unsigned>(expected.width));
    EXPECT_EQ(core.geometry_height(), static_cast<unsigned>(expected.height));
    // A front end that goes on calling gets the same screen, its cursor
    // blinking (lit half of each 16 frames), and no second request.
    int lit = 0;
    for (int frame = 0; frame < 32; ++frame) {
        core.run_frame(frame % 2 == 0);
        EXPECT_EQ(difference_besides_cursor(core.frame(), expected), "");
        if (!describe_difference(core.frame(), expected).empty()) ++lit;
    }
    EXPECT_EQ(lit, 16);
    EXPECT_EQ(core.shutdown_calls(), 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, StartPressed,
                         testing::Values(StartCase{"run 37 at frame 10", "37", 10, false, false},
                                         StartCase{"run 00 at frame 400", "00", 400, false, false},
                                         StartCase{"run 59 at the first frame", "59", 1, false, true},
                                         StartCase{"the keyboards Esc in run 37 at frame 10", "37", 10, true,
                                                   false}),
                         [](const auto& info) { return test_name(info.param.what); });

// Saved at frame A, run on to B, put back and run to B again: the same
// frames. Also into a core loaded afresh in a process of its own.
struct StateCase {
    std::string what;
    std::string run;
    int saved_at;
    int go_on_to;
};

class SavedState : public testing::TestWithParam<StateCase> {};

std::vector<Picture> frames_from(LoadedCore& core, int from, int to) {
    std::vector<Picture> frames;
    for (int frame = from; frame < to; ++frame) {
        core.run_frame();
        frames.push_back(core.frame());
    }
    return frames;
}

TEST_P(SavedState, GoesOnAsTheRunItWasSavedFrom) {
    const StateCase& c = GetParam();
    LoadedCore core(kCore, {c.run, "300"});
    core.run_frames(c.saved_at);
    const std::vector<std::uint8_t> state = core.serialize();
    const std::vector<Picture> straight = frames_from(core, c.saved_at, c.go_on_to);
    ASSERT_TRUE(core.unserialize(state));
    const std::vector<Picture> again = frames_from(core, c.saved_at, c.go_on_to);
    ASSERT_EQ(again.size(), straight.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        ASSERT_EQ(describe_difference(again[i], straight[i]), "") << "frame " << c.saved_at + 1 + i;
    }
    // The state is the run's, whatever run the core was started with.
    const Picture expected =
        snapshot_of_run({clock_of(c.run), "--stop-after=" + std::to_string(5 * c.go_on_to)});
    EXPECT_EQ(describe_difference(straight.back(), expected), "");
}

TEST_P(SavedState, GoesOnInACoreJustLoadedElsewhere) {
    const StateCase& c = GetParam();
    const ScratchDirectory folder;
    std::vector<std::uint8_t> state;
    Picture expected;
    {
        LoadedCore core(kCore, {c.run, "300"});
        core.run_frames(c.saved_at);
        state = core.serialize();
        core.run_frames(c.go_on_to - c.saved_at);
        expected = core.frame();
    }
    const std::string state_file = folder.file("state");
    std::ofstream(state_file, std::ios::binary)
        .write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
    const std::string frame_file = folder.file("frame");
    const RunResult result = run_to_end({LINETRAIL_FRESH_CORE, kCore, c.run == "00" ? "45" : "00", state_file,
                                         std::to_string(c.go_on_to - c.saved_at), frame_file},
                                        {}, std::chrono::minutes(2));
    ASSERT_TRUE(result.finished && result.exit_status == 0) << result.err;
    std::ifstream in(frame_file, std::ios::binary);
    Picture shown;
    in >> shown.width >> shown.height;
    in.get();
    shown.bit_depth = expected.bit_depth;
    shown.colour_type = expected.colour_type;
    shown.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
    for (std::uint32_t& pixel : shown.pixels) {
        unsigned char bytes[4] = {};
        in.read(reinterpret_cast<char*>(bytes), 4);
        pixel = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    }
    ASSERT_TRUE(in) << "the frame file is cut short";
    EXPECT_EQ(describe_difference(shown, expected), "");
}

INSTANTIATE_TEST_SUITE_P(Runs, SavedState,
                         testing::Values(StateCase{"run 37 before the program started", "37", 0, 120},
                                         StateCase{"run 37 from frame 150 to 700", "37", 150, 700},
                                         StateCase{"run 00 from frame 1000 to 1100", "00", 1000, 1100}),
                         [](const auto& info) { return test_name(info.param.what); });

// What rewind and run-ahead do, every frame: a state saved each frame, the
// frame run and the state put back, then the same frame again; then back
// through every state kept, newest first, one frame from each. Every frame
// is the straight run's, and a state put back saves as the same bytes.
std::uint64_t digest_of(const Picture& frame) {
    FrameDigest digest(static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height));
    for (const std::uint32_t pixel : frame.pixels) digest.add(pixel);
    return digest.value();
}

TEST(StatesEveryFrame, RunAheadAndRewindGoOnBitForBit) {
    constexpr int kFrames = 400;
    std::vector<std::uint64_t> straight{0};
    {
        LoadedCore core(kCore, {"37", "300"});
        for (int n = 1; n <= kFrames; ++n) {
            core.run_frame();
            straight.push_back(digest_of(core.frame()));
        }
    }
    LoadedCore core(kCore, {"37", "300"});
    std::vector<std::vector<std::uint8_t>> states;
    for (int n = 1; n <= kFrames; ++n) {
        states.push_back(core.serialize());
        core.run_frame();
        ASSERT_EQ(digest_of(core.frame()), straight[n]) << "frame " << n << " run ahead";
        ASSERT_TRUE(core.unserialize(states.back())) << "frame " << n;
        ASSERT_EQ(core.serialize(), states.back()) << "the state put back before frame " << n;
        core.run_frame();
        ASSERT_EQ(digest_of(core.frame()), straight[n]) << "frame " << n << " after the state put back";
    }
    for (int n = kFrames; n >= 1; --n) {
        ASSERT_TRUE(core.unserialize(states[n - 1])) << "frame " << n;
        core.run_frame();
        ASSERT_EQ(digest_of(core.frame()), straight[n]) << "frame " << n << " rewound";
    }
    for (int n = 2; n <= kFrames; ++n) {
        core.run_frame();
        ASSERT_EQ(digest_of(core.frame()), straight[n]) << "frame " << n << " after the rewind";
    }
    EXPECT_EQ(core.shutdown_calls(), 0);
}

// A state the core cannot use is refused, and the run goes on as before.
void set_check(std::vector<std::uint8_t>& bytes) {
    const std::size_t body = bytes.size() - 4;
    const auto check =
        static_cast<std::uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(body)));
    for (int i = 0; i < 4; ++i) bytes[body + i] = static_cast<std::uint8_t>(check >> (8 * i));
}

struct RefusedCase {
    std::string what;
    void (*damage)(std::vector<std::uint8_t>&);
};

class RefusedState : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedState, LeavesTheRunAsItWas) {
    std::vector<std::uint8_t> damaged;
    {
        LoadedCore other(kCore, {"37", "300"});
        other.run_frames(300);
        damaged = other.serialize();
    }
    GetParam().damage(damaged);
    LoadedCore core(kCore, {"37", "300"});
    core.run_frames(100);
    const std::vector<std::uint8_t> before = core.serialize();
    EXPECT_FALSE(core.unserialize(damaged));
    EXPECT_EQ(core.serialize(), before);
    core.run_frames(50);
    const Picture expected = snapshot_of_run({clock_of("37"), "--stop-after=750"});
    EXPECT_EQ(describe_difference(core.frame(), expected), "");
}

INSTANTIATE_TEST_SUITE_P(States, RefusedState,
                         testing::Values(RefusedCase{"a byte of video memory flipped",
                                                     [](auto& b) { b[b.size() / 2] ^= 0x10; }},
                                         RefusedCase{"cut short", [](auto& b) { b.resize(b.size() - 1); }},
                                         RefusedCase{"only the header", [](auto& b) { b.resize(8); }},
                                         RefusedCase{"empty", [](auto& b) { b.clear(); }},
                                         RefusedCase{"another version",
                                                     [](auto& b) {
                                                         b[4] = static_cast<std::uint8_t>(b[4] + 1);
                                                         set_check(b);
                                                     }}),
                         [](const auto& info) { return test_name(info.param.what); });

TEST(CoreDescription, NamesItselfAndStartsWithNoGame) {
    LoadedCore core(kCore, {"37", "300"});
    EXPECT_EQ(core.library_name(), "linetrail");
    EXPECT_TRUE(core.supports_no_game());
    EXPECT_EQ(core.pixel_format(), static_cast<unsigned>(RETRO_PIXEL_FORMAT_XRGB8888));
    core.run_frame();
    // A frame of silence at 44100 Hz and 60 frames a second, and the
    // picture's size told the front end.
    EXPECT_EQ(core.audio_frames_last(), 735u);
    EXPECT_EQ(core.geometry_width(), static_cast<unsigned>(core.frame().width));
    EXPECT_EQ(core.geometry_height(), static_cast<unsigned>(core.frame().height));
}

TEST(CoreReset, StartsTheRunAfresh) {
    LoadedCore core(kCore, {"37", "300"});
    core.run_frames(400);
    core.reset();
    core.run_frames(200);
    const Picture expected = snapshot_of_run({clock_of("37"), "--stop-after=1000"});
    EXPECT_EQ(describe_difference(core.frame(), expected), "");
}

}  // namespace
}  // namespace linetrail::test_support
