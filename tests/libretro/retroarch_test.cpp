// The core in RetroArch itself, on a virtual X display: the frame RetroArch
// saves after 200 frames is the program's snapshot of the same step.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_contents.h"
#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"
#include "x_server.h"

namespace linetrail::test_support {
namespace {

constexpr char kCore[] = LINETRAIL_LIBRETRO_CORE;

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

// Everything RetroArch would otherwise look for, write or show kept in the
// test's own folder and out of the way: no menu, no updater, no history, no
// saves, no notifications, frames as fast as they come.
std::string retroarch_config(const ScratchDirectory& folder) {
    const std::string saves = folder.file("saves");
    const std::vector<std::pair<std::string, std::string>> settings{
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
        {"savestate_auto_load", "false"},
        {"savestate_auto_save", "false"},
        {"notification_show_autoconfig", "false"},
        {"global_core_options", "true"},
        {"game_specific_options", "false"},
        {"core_options_path", folder.file("options.cfg")},
        {"system_directory", saves},
        {"savefile_directory", saves},
        {"savestate_directory", saves},
        {"screenshot_directory", saves},
        {"log_verbosity", "true"},
    };
    std::string text;
    for (const auto& [name, value] : settings) text += name + " = \"" + value + "\"\n";
    return text;
}

TEST(RetroArch, FrameTwoHundredIsTheProgramsSnapshotOfTheSameStep) {
    if (!tool_exists("retroarch")) GTEST_SKIP() << "needs retroarch";
    const std::string missing = missing_x_tool({"dbus-run-session"});
    if (!missing.empty()) GTEST_SKIP() << "needs " << missing;

    const ScratchDirectory folder;
    const std::string home = folder.file("home");
    const std::string runtime = folder.file("runtime");
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(folder.file("saves"));
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    write_file(folder.file("bus.conf"), session_bus_config(runtime));
    write_file(folder.file("retroarch.cfg"), retroarch_config(folder));
    write_file(folder.file("options.cfg"), "linetrail_run = \"37\"\n");

    const XServer server(XServerOptions{.connect = false});
    ASSERT_FALSE(server.name().empty()) << server.problem();

    const std::string frame = folder.file("frame.png");
    ProcessOptions options = on_the_display(server.name());
    options.added_environment["HOME"] = home;
    options.added_environment["XDG_RUNTIME_DIR"] = runtime;
    options.added_environment["XDG_CONFIG_HOME"] = home + "/.config";
    options.removed_environment = {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"};
    options.log_file = folder.file("retroarch.log");
    const RunResult run = run_to_end({"dbus-run-session", "--config-file=" + folder.file("bus.conf"), "--",
                                      "retroarch", "-c", folder.file("retroarch.cfg"), "-L", kCore,
                                      "--max-frames=200", "--max-frames-ss", "--max-frames-ss-path=" + frame},
                                     options, std::chrono::minutes(3));
    ASSERT_TRUE(run.finished) << "RetroArch still running after 3 minutes:\n" << read_file(options.log_file);
    ASSERT_EQ(run.exit_status, 0) << read_file(options.log_file);

    std::string problem;
    const auto shown = read_png(frame, &problem);
    ASSERT_TRUE(shown) << problem << "\n" << read_file(options.log_file);

    const std::string expected_file = folder.file("snapshot.png");
    const RunResult program = run_linetrail(
        {"--display=none", "--clock=00:00:37", "--stop-after=1000", "--snapshot=" + expected_file});
    ASSERT_TRUE(program.finished && program.exit_status == 0) << program.err;
    const auto expected = read_png(expected_file, &problem);
    ASSERT_TRUE(expected) << problem;

    EXPECT_EQ(describe_difference(*shown, *expected), "");
}

}  // namespace
}  // namespace linetrail::test_support
