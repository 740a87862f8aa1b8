// The program as a libretro core: the front end (RetroArch and the like)
// calls retro_run once a frame; each call runs that frame's steps of one
// ProgramRun and hands back the monitor's picture and a frame of silence.
// The run's machine keeps its own clock, so frame N always shows the screen
// after N frames' worth of steps, however fast the front end calls.
#include <libretro.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/config/clock_text.h"
#include "host/frontends/libretro/retro_keys.h"
#include "host/keys/physical_keys.h"
#include "host/picture/render_monitor.h"
#include "host/picture/text_cursor.h"
#include "host/program_run/program_run.h"
#include "host/saved_run/saved_run.h"

namespace linetrail::host {
namespace {

constexpr unsigned kFramesPerSecond = 60;
constexpr double kSampleRate = 44100.0;
constexpr std::size_t kAudioFramesPerFrame = 735;  // 44100 / 60
constexpr std::uint32_t kDefaultSpeed = 300;
// The widest picture there is: the monochrome adapter's text screen.
constexpr unsigned kMaxWidth = 720;
constexpr unsigned kMaxHeight = 350;
constexpr float kAspect = 4.0f / 3.0f;

constexpr char kRunOption[] = "linetrail_run";
constexpr char kSpeedOption[] = "linetrail_speed";

retro_environment_t environment;
retro_video_refresh_t video;
retro_audio_sample_batch_t audio_batch;
retro_input_poll_t input_poll;
retro_input_state_t input_state;

// Keys arrive through the callback, which some front ends call from another
// thread; they are typed at the start of the next frame.
struct KeyPress {
    std::uint16_t usage;
    pc::ShiftState state;
};
std::mutex keys_lock;
std::vector<KeyPress> pressed_keys;

struct Core {
    pc::VirtualPc machine;
    ProgramRun run;
    std::uint32_t steps_per_frame;
    bool shutdown_asked = false;
    // Once the program has ended its clock stands still; the cursor on its
    // text screen goes on blinking by the frames shown since.
    std::uint32_t frames_since_end = 0;

    Core(const pc::VirtualPc::Config& config, std::uint32_t speed)
        : machine(config), run(machine, {}, 0), steps_per_frame(speed / kFramesPerSecond) {}
};

std::unique_ptr<Core> core;
// Read once when the game is loaded: "now" is that moment's time, for every
// reset after it too.
pc::TimeOfDay time_at_load;
std::vector<std::uint32_t> frame;
unsigned shown_width = 0;
unsigned shown_height = 0;
bool start_was_down = false;
std::vector<std::int16_t> silence(kAudioFramesPerFrame * 2, 0);

std::optional<std::string> option(const char* key) {
    retro_variable variable{key, nullptr};
    if (environment == nullptr || !environment(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) ||
        variable.value == nullptr)
        return std::nullopt;
    return std::string(variable.value);
}

// "now", or the second of the minute 00:00 the run's clock starts at.
pc::TimeOfDay start_time() {
    const auto run = option(kRunOption);
    if (run && run->size() == 2 && run->at(0) >= '0' && run->at(0) <= '5' && run->at(1) >= '0' &&
        run->at(1) <= '9') {
        return pc::TimeOfDay{0, 0, static_cast<std::uint8_t>((run->at(0) - '0') * 10 + (run->at(1) - '0')),
                             0};
    }
    return time_at_load;
}

std::uint32_t speed() {
    const auto text = option(kSpeedOption);
    if (text == std::string("60")) return 60;
    if (text == std::string("1200")) return 1200;
    return kDefaultSpeed;
}

void power_on() {
    pc::VirtualPc::Config config;
    config.start_time = start_time();
    const std::uint32_t steps_per_second = speed();
    config.steps_per_second = steps_per_second;
    core = std::make_unique<Core>(config, steps_per_second);
    start_was_down = false;
    std::lock_guard lock(keys_lock);
    pressed_keys.clear();
}

void RETRO_CALLCONV key_event(bool down, unsigned keycode, std::uint32_t, std::uint16_t modifiers) {
    if (!down) return;
    const std::uint16_t usage = usage_of_retro_key(keycode);
    if (usage == 0) return;
    std::lock_guard lock(keys_lock);
    pressed_keys.push_back({usage, shift_state_of_retro_modifiers(modifiers)});
}

void type_pressed_keys(pc::VirtualPc& machine) {
    std::vector<KeyPress> keys;
    {
        std::lock_guard lock(keys_lock);
        keys.swap(pressed_keys);
    }
    for (const KeyPress& key : keys) {
        const PhysicalKeyAction action = translate_physical_key(key.usage, key.state);
        if (action.kind == PhysicalKeyAction::Kind::key) {
            machine.type_key(action.word);
        } else if (action.kind == PhysicalKeyAction::Kind::ctrl_break) {
            machine.ctrl_break();
        }
        // Full screen and screenshots are the front end's own business.
    }
}

void read_pad(pc::VirtualPc& machine) {
    if (input_state == nullptr) return;
    const bool down = input_state(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_START) != 0;
    constexpr std::uint16_t kEscKey = 0x011B;
    if (down && !start_was_down) machine.type_key(kEscKey);
    start_was_down = down;
}

void present(const pc::VirtualPc& machine, std::uint32_t frames_since_end) {
    pc::Screen screen;
    // The cursor blinks by the machine's clock, so a frame is the same
    // whenever it is shown, a saved state's frames included.
    const auto since_end = std::chrono::nanoseconds(1'000'000'000LL * frames_since_end / kFramesPerSecond);
    render_monitor(machine, cursor_lit_at(machine.emulated_time() + since_end), screen);
    const auto width = static_cast<unsigned>(screen.width);
    const auto height = static_cast<unsigned>(screen.height);
    frame.resize(screen.pixels.size());
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) frame[i] = screen.pixels[i] & 0x00FFFFFFu;
    if ((width != shown_width || height != shown_height) && environment != nullptr) {
        retro_game_geometry geometry{width, height, kMaxWidth, kMaxHeight, kAspect};
        environment(RETRO_ENVIRONMENT_SET_GEOMETRY, &geometry);
    }
    shown_width = width;
    shown_height = height;
    if (video != nullptr) video(frame.data(), width, height, width * sizeof(std::uint32_t));
}

}  // namespace
}  // namespace linetrail::host

using namespace linetrail::host;

RETRO_API unsigned retro_api_version(void) {
    return RETRO_API_VERSION;
}

RETRO_API void retro_get_system_info(retro_system_info* info) {
    std::memset(info, 0, sizeof *info);
    info->library_name = "linetrail";
    info->library_version = LINETRAIL_VERSION;
    info->valid_extensions = "";
    info->need_fullpath = false;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    std::memset(info, 0, sizeof *info);
    info->geometry = {320, 200, kMaxWidth, kMaxHeight, kAspect};
    info->timing.fps = kFramesPerSecond;
    info->timing.sample_rate = kSampleRate;
}

RETRO_API void retro_set_environment(retro_environment_t callback) {
    environment = callback;
    bool no_game = true;
    callback(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
    static const retro_variable variables[] = {
        {kRunOption,
         "Run; now|00|01|02|03|04|05|06|07|08|09|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|"
         "26|27|28|29|30|31|32|33|34|35|36|37|38|39|40|41|42|43|44|45|46|47|48|49|50|51|52|53|54|"
         "55|56|57|58|59"},
        {kSpeedOption, "Speed; 300|60|1200"},
        {nullptr, nullptr},
    };
    callback(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable*>(variables));
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t callback) {
    video = callback;
}
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t callback) {
    audio_batch = callback;
}
RETRO_API void retro_set_input_poll(retro_input_poll_t callback) {
    input_poll = callback;
}
RETRO_API void retro_set_input_state(retro_input_state_t callback) {
    input_state = callback;
}
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_init(void) {}

RETRO_API void retro_deinit(void) {
    core.reset();
    frame.clear();
    shown_width = 0;
    shown_height = 0;
}

RETRO_API bool retro_load_game(const retro_game_info*) {
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (environment == nullptr || !environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) return false;
    static const retro_input_descriptor descriptors[] = {
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_START, "Esc (end the program)"},
        {0, 0, 0, 0, nullptr},
    };
    environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, const_cast<retro_input_descriptor*>(descriptors));
    retro_keyboard_callback keyboard{&key_event};
    environment(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
    time_at_load = local_time_of_day(std::chrono::system_clock::now());
    power_on();
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) {
    return false;
}

RETRO_API void retro_unload_game(void) {
    core.reset();
}

RETRO_API void retro_reset(void) {
    power_on();
}

RETRO_API void retro_run(void) {
    if (!core) return;
    if (input_poll != nullptr) input_poll();
    ProgramRun& run = core->run;
    if (run.ended()) {
        ++core->frames_since_end;
    } else {
        type_pressed_keys(run.machine());
        read_pad(run.machine());
        const std::uint32_t target = run.steps_done() + core->steps_per_frame;
        run.run_to(target);
        // A step that read Esc ends the frame's steps; the program's own
        // end (its text screen) is this frame's picture.
        if (run.position().shut_down_due) run.run_to(target);
    }
    present(run.machine(), core->frames_since_end);
    if (audio_batch != nullptr) audio_batch(silence.data(), kAudioFramesPerFrame);
    if (run.ended() && !core->shutdown_asked && environment != nullptr) {
        core->shutdown_asked = true;
        environment(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
    }
}

RETRO_API size_t retro_serialize_size(void) {
    if (!core) return 0;
    return save_run(core->run).size();
}

RETRO_API bool retro_serialize(void* data, size_t size) {
    if (!core) return false;
    const std::vector<std::uint8_t> bytes = save_run(core->run);
    if (size < bytes.size()) return false;
    std::memcpy(data, bytes.data(), bytes.size());
    return true;
}

RETRO_API bool retro_unserialize(const void* data, size_t size) {
    if (!core) return false;
    const std::span bytes(static_cast<const std::uint8_t*>(data), size);
    if (!restore_run(bytes, core->run).empty()) return false;
    core->shutdown_asked = false;
    core->frames_since_end = 0;
    return true;
}

RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}

RETRO_API unsigned retro_get_region(void) {
    return RETRO_REGION_NTSC;
}

RETRO_API void* retro_get_memory_data(unsigned) {
    return nullptr;
}

RETRO_API size_t retro_get_memory_size(unsigned) {
    return 0;
}
