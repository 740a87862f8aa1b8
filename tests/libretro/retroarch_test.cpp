// The core in RetroArch itself, on a virtual X display: the frame RetroArch
// saves after 200 frames is the program's snapshot of the same step; Esc
// typed through the X server ends the program on its text screen and
// RetroArch with status 0; rewind and run-ahead, which save and load states
// every frame, show exactly the frames of the run. What RetroArch asks of
// the core is written down by a core that passes every call through to it
// (watching_core.cpp).
#include <gtest/gtest.h>
#include <libretro.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_contents.h"
#include "frame_digest.h"
#include "frame_file.h"
#include "linetrail_binary.h"
#include "loaded_core.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "text_cursor_difference.h"
#include "wait_until.h"
#include "x_server.h"

namespace linetrail::test_support {
namespace {

using namespace std::chrono_literals;

constexpr char kCore[] = LINETRAIL_LIBRETRO_CORE;
constexpr char kWatchingCore[] = LINETRAIL_WATCHING_CORE;
constexpr char kRun[] = "37";

void write_file(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    ASSERT_TRUE(file.good()) << path;
}

// A private session bus: RetroArch's game-mode client asks the bus for its
// daemon at start-up whatever the settings say, and aborts when there is no
// bus. With no service directories nothing is started on its behalf.
std::string session_bus_config(const std::string& socket_directory) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" +
           socket_directory +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

using Settings = std::map<std::string, std::string>;

// Everything RetroArch would otherwise look for, write or show kept in the
// test's own folder and out of the way: no menu, no updater, no history, no
// saves, no notifications, frames as fast as they come. A core that asks to
// be closed closes RetroArch (no dummy core in its place), and Esc is the
// core's key rather than RetroArch's way out.
Settings base_settings(const ScratchDirectory& folder) {
    const std::string saves = folder.file("saves");
    return {
        {"video_driver", "gl"},
        {"video_gpu_screenshot", "false"},
        {"video_vsync", "false"},
        {"video_fullscreen", "false"},
        {"video_shader_enable", "false"},
        {"video_font_enable", "false"},
        {"audio_driver", "null"},
        {"audio_enable", "false"},
        {"input_driver", "x"},
        {"input_joypad_driver", "null"},
        {"midi_driver", "null"},
        {"gamemode_enable", "false"},
        {"config_save_on_exit", "false"},
        {"menu_driver", "null"},
        {"menu_show_online_updater", "false"},
        {"network_on_demand_thumbnails", "false"},
        {"history_list_enable", "false"},
        {"pause_nonactive", "false"},
        {"rewind_enable", "false"},
        {"run_ahead_enabled", "false"},
        {"savestate_auto_load", "false"},
        {"savestate_auto_save", "false"},
        {"notification_show_autoconfig", "false"},
        {"global_core_options", "true"},
        {"game_specific_options", "false"},
        {"core_options_path", folder.file("options.cfg")},
        {"libretro_directory", folder.file("cores")},
        {"libretro_info_path", folder.file("info")},
        {"system_directory", saves},
        {"savefile_directory", saves},
        {"savestate_directory", saves},
        {"screenshot_directory", saves},
        {"log_verbosity", "true"},
        {"load_dummy_on_core_shutdown", "false"},
        {"input_exit_emulator", "nul"},
    };
}

// One event the watching core wrote down: its name and numbers.
struct Event {
    std::string kind;
    std::vector<std::string> values;
    long number(std::size_t i) const { return std::stol(values.at(i)); }
};

std::vector<Event> read_events(const std::string& path) {
    std::vector<Event> events;
    std::stringstream in(read_file(path));
    for (std::string line; std::getline(in, line);) {
        std::stringstream words(line);
        Event event;
        words >> event.kind;
        for (std::string word; words >> word;) event.values.push_back(word);
        events.push_back(event);
    }
    return events;
}

long count_of(const std::vector<Event>& events, const std::string& kind) {
    return std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; });
}

// The frame (retro_run calls) the run stood at when last seen, or -1.
long last_frame(const std::vector<Event>& events) {
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
        if (e->kind == "frame") return e->number(0);
    }
    return -1;
}

std::string digest_text(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

// The digests of frames 1 to `frames` of the run as the test's own front end
// sees them, given the keys the core was given after the frames they came
// after: entry N is the frame after N retro_run calls.
std::vector<std::string> frames_of_the_run(long frames, const std::vector<Event>& keys) {
    LoadedCore core(kCore, {kRun, "300"});
    std::vector<std::string> digests{""};
    for (long n = 1; n <= frames; ++n) {
        for (const Event& key : keys) {
            if (key.number(0) == 1 && key.number(3) == n - 1)
                core.press_key(static_cast<unsigned>(key.number(1)),
                               static_cast<std::uint16_t>(key.number(2)));
        }
        core.run_frame();
        const Picture& frame = core.frame();
        FrameDigest digest(static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height));
        for (const std::uint32_t pixel : frame.pixels) digest.add(pixel);
        digests.push_back(digest_text(digest.value()));
    }
    return digests;
}

// Empty when every frame RetroArch was handed is the frame of the run at the
// point the run stood at, however often it went back or ahead; otherwise
// the first that is not. The keys come once the run goes only forward.
std::string frames_not_of_the_run(const std::vector<Event>& events) {
    long latest = 0;
    std::vector<Event> keys;
    for (const Event& e : events) {
        if (e.kind == "frame") latest = std::max(latest, e.number(0));
        if (e.kind == "key") keys.push_back(e);
    }
    const std::vector<std::string> run = frames_of_the_run(latest, keys);
    for (const Event& e : events) {
        if (e.kind != "frame") continue;
        const long n = e.number(0);
        if (n < 1 || run.at(static_cast<std::size_t>(n)) != e.values.at(3)) {
            return "frame " + std::to_string(n) + " was " + e.values.at(3) + ", the run's is " +
                   (n < 1 ? std::string("none") : run.at(static_cast<std::size_t>(n)));
        }
    }
    return "";
}

class RetroArch : public testing::Test {
  protected:
    void SetUp() override {
        if (!tool_exists("retroarch")) GTEST_SKIP() << "needs retroarch";
        const std::string missing = missing_x_tool({"dbus-run-session", "xdotool"});
        if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
        std::filesystem::create_directories(folder_.file("home"));
        std::filesystem::create_directories(folder_.file("saves"));
        ASSERT_EQ(mkdir(runtime().c_str(), 0700), 0);
        write_file(folder_.file("bus.conf"), session_bus_config(runtime()));
        write_file(folder_.file("options.cfg"), std::string("linetrail_run = \"") + kRun + "\"\n");
        // RetroArch rewinds and runs ahead only with a core whose .info says
        // its states are deterministic, and it reads the .info only of the
        // cores in its cores folder: ours there under both names, each with
        // its .info.
        const std::filesystem::path info = std::filesystem::path(kCore).replace_extension(".info");
        std::filesystem::create_directories(folder_.file("cores"));
        std::filesystem::create_directories(folder_.file("info"));
        for (const std::filesystem::path core : {kCore, kWatchingCore}) {
            std::filesystem::create_symlink(core,
                                            std::filesystem::path(folder_.file("cores")) / core.filename());
            std::filesystem::copy_file(info, std::filesystem::path(folder_.file("info")) /
                                                 core.filename().replace_extension(".info"));
        }
        server_ = std::make_unique<XServer>(XServerOptions{.connect = false});
        ASSERT_FALSE(server_->name().empty()) << server_->problem();
    }
    void TearDown() override {
        if (retroarch_) retroarch_->terminate();
    }

    std::string runtime() const { return folder_.file("runtime"); }
    std::string log() const { return read_file(folder_.file("retroarch.log")); }
    std::string watch_log() const { return folder_.file("watch.log"); }
    std::vector<Event> events() const { return read_events(watch_log()); }

    // RetroArch's command line with `changes` made to the settings, run
    // under the session bus, and the environment it runs in: a HOME of its
    // own, and the watching core told where the real one is.
    std::vector<std::string> command(const Settings& changes, const std::string& core,
                                     const std::vector<std::string>& more) {
        Settings settings = base_settings(folder_);
        for (const auto& [name, value] : changes) settings[name] = value;
        std::string text;
        for (const auto& [name, value] : settings) text += name + " = \"" + value + "\"\n";
        write_file(folder_.file("retroarch.cfg"), text);
        std::vector<std::string> arguments{"dbus-run-session",
                                           "--config-file=" + folder_.file("bus.conf"),
                                           "--",
                                           "retroarch",
                                           "-c",
                                           folder_.file("retroarch.cfg"),
                                           "-L",
                                           core};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    ProcessOptions options() const {
        ProcessOptions options = on_the_display(server_->name());
        options.added_environment["HOME"] = folder_.file("home");
        options.added_environment["XDG_RUNTIME_DIR"] = runtime();
        options.added_environment["XDG_CONFIG_HOME"] = folder_.file("home") + "/.config";
        options.added_environment["LINETRAIL_WATCHED_CORE"] = kCore;
        options.added_environment["LINETRAIL_WATCH_LOG"] = watch_log();
        options.removed_environment = {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"};
        options.log_file = folder_.file("retroarch.log");
        return options;
    }

    // A core as RetroArch finds it in its cores folder.
    std::string installed(const std::string& core) const {
        return folder_.file("cores/" + std::filesystem::path(core).filename().string());
    }
    // RetroArch with the watching core, left running.
    void start(const Settings& changes) {
        retroarch_ =
            std::make_unique<ChildProcess>(command(changes, installed(kWatchingCore), {}), options());
    }
    // Waits until `condition` holds of the events, RetroArch still running.
    bool wait_for_events(const std::function<bool(const std::vector<Event>&)>& condition) {
        return wait_until([&] { return condition(events()) || retroarch_->poll().has_value(); }, 2min,
                          50ms) &&
               condition(events());
    }
    bool wait_for_frame(long frame) {
        return wait_for_events([&](const auto& seen) { return last_frame(seen) >= frame; });
    }
    // RetroArch's window, given the keyboard's focus; empty when none came.
    std::string focused_window() {
        std::string window;
        wait_until(
            [&] {
                const auto found = xdotool({"search", "--name", "^RetroArch"});
                if (!found || found->empty()) return false;
                window = found->substr(0, found->find('\n'));
                return true;
            },
            kXWait, 100ms);
        if (window.empty()) return window;
        xdotool({"mousemove", "--window", window, "100", "100"});
        xdotool({"windowfocus", "--sync", window});
        return window;
    }
    std::optional<std::string> xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        return x_tool_output(server_->name(), arguments);
    }
    // Runs xdotool with `arguments` until the core has seen what it did
    // (`seen` holds of the events), or RetroArch has ended: on a busy machine
    // a key can reach the window before RetroArch reads its keyboard.
    bool type_until(const std::vector<std::string>& arguments,
                    const std::function<bool(const std::vector<Event>&)>& seen) {
        const auto deadline = std::chrono::steady_clock::now() + 2min;
        while (std::chrono::steady_clock::now() < deadline) {
            xdotool(arguments);
            if (wait_until([&] { return seen(events()) || retroarch_->poll().has_value(); }, 10s, 50ms))
                return seen(events());
        }
        return false;
    }
    static bool esc_seen(const std::vector<Event>& seen) {
        return std::any_of(seen.begin(), seen.end(), [](const Event& e) {
            return e.kind == "key" && e.number(0) == 1 && e.number(1) == RETROK_ESCAPE;
        });
    }
    // Its exit status once it has ended by itself, within two minutes.
    std::optional<int> ended() { return retroarch_->wait_for(2min); }

    ScratchDirectory folder_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<ChildProcess> retroarch_;
};

TEST_F(RetroArch, FrameTwoHundredIsTheProgramsSnapshotOfTheSameStep) {
    const std::string frame = folder_.file("frame.png");
    const RunResult run =
        run_to_end(command({}, installed(kCore),
                           {"--max-frames=200", "--max-frames-ss", "--max-frames-ss-path=" + frame}),
                   options(), std::chrono::minutes(3));
    ASSERT_TRUE(run.finished) << "RetroArch still running after 3 minutes:\n" << log();
    ASSERT_EQ(run.exit_status, 0) << log();

    std::string problem;
    const auto shown = read_png(frame, &problem);
    ASSERT_TRUE(shown) << problem << "\n" << log();
    EXPECT_EQ(describe_difference(*shown, snapshot_of_run({"--clock=00:00:37", "--stop-after=1000"})), "");
}

TEST_F(RetroArch, EscTypedOnTheKeyboardEndsTheProgramOnItsTextScreenAndRetroArchWithStatusZero) {
    // Game focus on, as for a core that takes the keyboard: every key is the
    // core's, none a hotkey.
    start({{"input_auto_game_focus", "1"}});
    ASSERT_TRUE(wait_for_frame(30)) << log();
    const std::string window = focused_window();
    ASSERT_FALSE(window.empty()) << "no RetroArch window\n" << log();
    ASSERT_TRUE(type_until({"key", "Escape"}, esc_seen)) << "the core never got Esc\n" << log();
    const auto status = ended();
    ASSERT_TRUE(status.has_value()) << "RetroArch still running 2 minutes after Esc\n" << log();
    EXPECT_EQ(*status, 0) << log();

    const std::vector<Event> seen = events();
    const auto esc = std::find_if(seen.begin(), seen.end(), [](const Event& e) {
        return e.kind == "key" && e.number(0) == 1 && e.number(1) == RETROK_ESCAPE;
    });
    ASSERT_NE(esc, seen.end()) << "the core never got Esc\n" << log();
    const long typed_after = esc->number(3);
    ASSERT_EQ(count_of(seen, "shutdown"), 1);
    const auto shutdown =
        std::find_if(seen.begin(), seen.end(), [](const Event& e) { return e.kind == "shutdown"; });
    EXPECT_EQ(shutdown->number(0), typed_after + 1) << "the program ends in the frame after the key";

    // The last frame RetroArch was handed is the program's text screen after
    // Esc typed before that frame's first step ...
    const Picture shown = read_frame_file(watch_log() + ".frame");
    const Picture expected =
        snapshot_of_run({"--clock=00:00:37", "--keys=" + std::to_string(5 * typed_after + 1) + ":esc"});
    EXPECT_EQ(difference_besides_cursor(shown, expected), "");
    // ... and, cursor and all, the frame our own front end gets.
    LoadedCore core(kCore, {kRun, "300"});
    core.run_frames(static_cast<int>(typed_after));
    core.press_key(RETROK_ESCAPE, 0);
    core.run_frame();
    EXPECT_EQ(describe_difference(shown, core.frame()), "");
}

TEST_F(RetroArch, RewindGoesBackThroughTheRunsFramesAndOnAgainBitForBit) {
    // Without game focus the keyboard's R is RetroArch's rewind key, held
    // down; a state is kept every frame.
    start({{"input_auto_game_focus", "0"},
           {"rewind_enable", "true"},
           {"rewind_granularity", "1"},
           {"input_rewind", "r"}});
    ASSERT_TRUE(wait_for_frame(300)) << log();
    ASSERT_FALSE(focused_window().empty()) << "no RetroArch window\n" << log();
    const long before = last_frame(events());
    const bool held =
        type_until({"keydown", "r"}, [](const auto& seen) { return count_of(seen, "unserialize") > 0; });
    const bool rewound =
        held && wait_for_events([](const auto& seen) { return count_of(seen, "unserialize") >= 60; });
    xdotool({"keyup", "r"});
    ASSERT_TRUE(rewound) << "RetroArch loaded fewer than 60 states while R was held\n" << log();
    const long after = last_frame(events());
    ASSERT_TRUE(wait_for_frame(std::max(before, after) + 60)) << log();
    ASSERT_TRUE(type_until({"key", "Escape"}, esc_seen)) << "the core never got Esc\n" << log();
    const auto status = ended();
    ASSERT_TRUE(status.has_value()) << "RetroArch still running 2 minutes after Esc\n" << log();
    EXPECT_EQ(*status, 0) << log();

    const std::vector<Event> seen = events();
    long lowest_after_rewind = before;
    bool rewinding = false;
    for (const Event& e : seen) {
        if (e.kind == "unserialize") {
            EXPECT_EQ(e.number(0), 1) << "a state RetroArch kept was refused";
            EXPECT_GE(e.number(1), 0) << "RetroArch gave back a state the core never saved";
            rewinding = true;
        }
        if (rewinding && e.kind == "frame") lowest_after_rewind = std::min(lowest_after_rewind, e.number(0));
    }
    EXPECT_LE(lowest_after_rewind, before - 50) << "rewind went back fewer than 50 frames";
    EXPECT_GE(count_of(seen, "serialize"), 300);
    EXPECT_EQ(frames_not_of_the_run(seen), "");
}

TEST_F(RetroArch, RunAheadShowsTheRunsFramesBitForBit) {
    // Two frames ahead in the same core: every frame RetroArch saves a state,
    // runs on, shows, and goes back to the state.
    const std::string frame = folder_.file("frame.png");
    const RunResult run = run_to_end(
        command({{"run_ahead_enabled", "true"},
                 {"run_ahead_frames", "2"},
                 {"run_ahead_secondary_instance", "false"},
                 {"run_ahead_hide_warnings", "true"}},
                kWatchingCore, {"--max-frames=200", "--max-frames-ss", "--max-frames-ss-path=" + frame}),
        options(), std::chrono::minutes(3));
    ASSERT_TRUE(run.finished) << "RetroArch still running after 3 minutes:\n" << log();
    ASSERT_EQ(run.exit_status, 0) << log();

    const std::vector<Event> seen = events();
    EXPECT_GE(count_of(seen, "serialize"), 190);
    EXPECT_GE(count_of(seen, "unserialize"), 190);
    for (const Event& e : seen) {
        if (e.kind != "unserialize") continue;
        EXPECT_EQ(e.number(0), 1) << "a state RetroArch kept was refused";
        EXPECT_GE(e.number(1), 0) << "RetroArch gave back a state the core never saved";
    }
    EXPECT_EQ(frames_not_of_the_run(seen), "");
    // The frame shown at the end is two frames ahead of the 200 RetroArch ran.
    std::string problem;
    const auto shown = read_png(frame, &problem);
    ASSERT_TRUE(shown) << problem << "\n" << log();
    EXPECT_EQ(describe_difference(*shown, snapshot_of_run({"--clock=00:00:37", "--stop-after=1010"})), "");
}

TEST_F(RetroArch, RunAheadInASecondInstanceShowsTheFrameTwoAhead) {
    // RetroArch runs ahead in a copy of the core loaded beside the first,
    // moving states between the two; the watching core would load the one
    // core twice, so RetroArch loads ours itself.
    const std::string frame = folder_.file("frame.png");
    const RunResult run = run_to_end(
        command({{"run_ahead_enabled", "true"},
                 {"run_ahead_frames", "2"},
                 {"run_ahead_secondary_instance", "true"},
                 {"run_ahead_hide_warnings", "true"}},
                installed(kCore), {"--max-frames=200", "--max-frames-ss", "--max-frames-ss-path=" + frame}),
        options(), std::chrono::minutes(3));
    ASSERT_TRUE(run.finished) << "RetroArch still running after 3 minutes:\n" << log();
    ASSERT_EQ(run.exit_status, 0) << log();
    std::string problem;
    const auto shown = read_png(frame, &problem);
    ASSERT_TRUE(shown) << problem << "\n" << log();
    EXPECT_EQ(describe_difference(*shown, snapshot_of_run({"--clock=00:00:37", "--stop-after=1010"})), "");
}

}  // namespace
}  // namespace linetrail::test_support
