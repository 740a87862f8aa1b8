// A libretro core that loads the real one and passes every call through,
// writing down what the front end asked of it: for RetroArch, whose own
// logs say nothing of which frame a key, a save or a load came in.
//
//   LINETRAIL_WATCHED_CORE  the core to load
//   LINETRAIL_WATCH_LOG     the file the lines go to, flushed as written
//
// Each line is one event, with the frame the run stands at: the number of
// retro_run calls since the game was loaded, reset, or since the frame the
// state just loaded was saved at (every state saved is remembered by its
// digest, so a state the front end gives back is known for what it is):
//
//   frame N WIDTH HEIGHT DIGEST    a picture handed to the front end
//   key DOWN KEYCODE MODIFIERS N   a key from the front end's keyboard
//   serialize OK N                 a state saved
//   unserialize OK N               a state loaded; N is -1 for a state never saved
//   reset N
//   shutdown N                     the core asked the front end to close it
//
// At the shutdown the frame last handed over is also written to the log's
// name with ".frame" added: "WIDTH HEIGHT\n" and its pixels, 0x00RRGGBB in
// four little-endian bytes each.
#include <dlfcn.h>
#include <libretro.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "frame_digest.h"

namespace {

using linetrail::test_support::digest_of_frame;
using linetrail::test_support::FrameDigest;

struct Real {
    void* handle = nullptr;
    unsigned (*api_version)();
    void (*get_system_info)(retro_system_info*);
    void (*get_system_av_info)(retro_system_av_info*);
    void (*set_environment)(retro_environment_t);
    void (*set_video_refresh)(retro_video_refresh_t);
    void (*set_audio_sample)(retro_audio_sample_t);
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
    void (*set_input_poll)(retro_input_poll_t);
    void (*set_input_state)(retro_input_state_t);
    void (*set_controller_port_device)(unsigned, unsigned);
    void (*init)();
    void (*deinit)();
    void (*reset)();
    void (*run)();
    size_t (*serialize_size)();
    bool (*serialize)(void*, size_t);
    bool (*unserialize)(const void*, size_t);
    void (*cheat_reset)();
    void (*cheat_set)(unsigned, bool, const char*);
    bool (*load_game)(const retro_game_info*);
    bool (*load_game_special)(unsigned, const retro_game_info*, size_t);
    void (*unload_game)();
    unsigned (*get_region)();
    void* (*get_memory_data)(unsigned);
    size_t (*get_memory_size)(unsigned);
};
Real real;

std::mutex lock;
FILE* log_file = nullptr;
std::string frame_file;
long frames_run = 0;
std::map<std::uint64_t, long> saved_at;  // a state's digest: the frame it was saved at
retro_environment_t front_environment = nullptr;
retro_video_refresh_t front_video = nullptr;
retro_keyboard_event_t core_key_event = nullptr;
unsigned last_width = 0;
unsigned last_height = 0;
std::vector<std::uint32_t> last_frame;

void write_line(const char* format, ...) {
    if (log_file == nullptr) return;
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log_file, format, arguments);
    va_end(arguments);
    std::fputc('\n', log_file);
    std::fflush(log_file);
}

[[noreturn]] void give_up(const std::string& why) {
    std::fprintf(stderr, "watching core: %s\n", why.c_str());
    std::abort();
}

template <typename Function>
void find(const char* name, Function& function) {
    void* symbol = dlsym(real.handle, name);
    if (symbol == nullptr) give_up(std::string("the core has no ") + name);
    function = reinterpret_cast<Function>(symbol);
}

// Loaded on the first call the front end makes, whichever that is.
void load_real_core() {
    if (real.handle != nullptr) return;
    const char* path = std::getenv("LINETRAIL_WATCHED_CORE");
    const char* log = std::getenv("LINETRAIL_WATCH_LOG");
    if (path == nullptr || log == nullptr)
        give_up("LINETRAIL_WATCHED_CORE and LINETRAIL_WATCH_LOG must be set");
    real.handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (real.handle == nullptr) give_up(dlerror());
    log_file = std::fopen(log, "a");
    if (log_file == nullptr) give_up(std::string("cannot write ") + log);
    frame_file = std::string(log) + ".frame";
    find("retro_api_version", real.api_version);
    find("retro_get_system_info", real.get_system_info);
    find("retro_get_system_av_info", real.get_system_av_info);
    find("retro_set_environment", real.set_environment);
    find("retro_set_video_refresh", real.set_video_refresh);
    find("retro_set_audio_sample", real.set_audio_sample);
    find("retro_set_audio_sample_batch", real.set_audio_sample_batch);
    find("retro_set_input_poll", real.set_input_poll);
    find("retro_set_input_state", real.set_input_state);
    find("retro_set_controller_port_device", real.set_controller_port_device);
    find("retro_init", real.init);
    find("retro_deinit", real.deinit);
    find("retro_reset", real.reset);
    find("retro_run", real.run);
    find("retro_serialize_size", real.serialize_size);
    find("retro_serialize", real.serialize);
    find("retro_unserialize", real.unserialize);
    find("retro_cheat_reset", real.cheat_reset);
    find("retro_cheat_set", real.cheat_set);
    find("retro_load_game", real.load_game);
    find("retro_load_game_special", real.load_game_special);
    find("retro_unload_game", real.unload_game);
    find("retro_get_region", real.get_region);
    find("retro_get_memory_data", real.get_memory_data);
    find("retro_get_memory_size", real.get_memory_size);
}

std::uint64_t digest_of_state(const void* data, size_t size) {
    FrameDigest digest(static_cast<unsigned>(size), 0);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) digest.add_byte(bytes[i]);
    return digest.value();
}

void write_last_frame() {
    FILE* out = std::fopen(frame_file.c_str(), "wb");
    if (out == nullptr) return;
    std::fprintf(out, "%u %u\n", last_width, last_height);
    for (const std::uint32_t pixel : last_frame) {
        const unsigned char bytes[4] = {static_cast<unsigned char>(pixel),
                                        static_cast<unsigned char>(pixel >> 8),
                                        static_cast<unsigned char>(pixel >> 16), 0};
        std::fwrite(bytes, 1, 4, out);
    }
    std::fclose(out);
}

void RETRO_CALLCONV key_event(bool down, unsigned keycode, std::uint32_t character, std::uint16_t modifiers) {
    {
        const std::lock_guard guard(lock);
        write_line("key %d %u %u %ld", down ? 1 : 0, keycode, static_cast<unsigned>(modifiers), frames_run);
    }
    if (core_key_event != nullptr) core_key_event(down, keycode, character, modifiers);
}

bool RETRO_CALLCONV environment(unsigned command, void* data) {
    if (command == RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK && data != nullptr) {
        core_key_event = static_cast<const retro_keyboard_callback*>(data)->callback;
        retro_keyboard_callback ours{&key_event};
        return front_environment(command, &ours);
    }
    if (command == RETRO_ENVIRONMENT_SHUTDOWN) {
        const std::lock_guard guard(lock);
        write_last_frame();
        write_line("shutdown %ld", frames_run);
    }
    return front_environment(command, data);
}

void RETRO_CALLCONV video(const void* data, unsigned width, unsigned height, size_t pitch) {
    if (data != nullptr) {
        const std::lock_guard guard(lock);
        last_width = width;
        last_height = height;
        last_frame.resize(static_cast<std::size_t>(width) * height);
        for (unsigned y = 0; y < height; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(data) + y * pitch);
            for (unsigned x = 0; x < width; ++x) last_frame[y * width + x] = row[x] & 0xFFFFFFu;
        }
        write_line("frame %ld %u %u %016llx", frames_run, width, height,
                   static_cast<unsigned long long>(digest_of_frame(data, width, height, pitch)));
    }
    front_video(data, width, height, pitch);
}

}  // namespace

RETRO_API unsigned retro_api_version(void) {
    load_real_core();
    return real.api_version();
}
RETRO_API void retro_get_system_info(retro_system_info* info) {
    load_real_core();
    real.get_system_info(info);
}
RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    real.get_system_av_info(info);
}
RETRO_API void retro_set_environment(retro_environment_t callback) {
    load_real_core();
    front_environment = callback;
    real.set_environment(&environment);
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t callback) {
    load_real_core();
    front_video = callback;
    real.set_video_refresh(&video);
}
RETRO_API void retro_set_audio_sample(retro_audio_sample_t callback) {
    load_real_core();
    real.set_audio_sample(callback);
}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t callback) {
    load_real_core();
    real.set_audio_sample_batch(callback);
}
RETRO_API void retro_set_input_poll(retro_input_poll_t callback) {
    load_real_core();
    real.set_input_poll(callback);
}
RETRO_API void retro_set_input_state(retro_input_state_t callback) {
    load_real_core();
    real.set_input_state(callback);
}
RETRO_API void retro_set_controller_port_device(unsigned port, unsigned device) {
    real.set_controller_port_device(port, device);
}
RETRO_API void retro_init(void) {
    load_real_core();
    real.init();
}
RETRO_API void retro_deinit(void) {
    real.deinit();
}
RETRO_API void retro_reset(void) {
    {
        const std::lock_guard guard(lock);
        frames_run = 0;
        write_line("reset %ld", frames_run);
    }
    real.reset();
}
RETRO_API void retro_run(void) {
    {
        const std::lock_guard guard(lock);
        ++frames_run;
    }
    real.run();
}
RETRO_API size_t retro_serialize_size(void) {
    return real.serialize_size();
}
RETRO_API bool retro_serialize(void* data, size_t size) {
    const bool ok = real.serialize(data, size);
    const std::lock_guard guard(lock);
    if (ok) saved_at[digest_of_state(data, size)] = frames_run;
    write_line("serialize %d %ld", ok ? 1 : 0, frames_run);
    return ok;
}
RETRO_API bool retro_unserialize(const void* data, size_t size) {
    const bool ok = real.unserialize(data, size);
    const std::lock_guard guard(lock);
    const auto known = saved_at.find(digest_of_state(data, size));
    if (ok) frames_run = known != saved_at.end() ? known->second : -1;
    write_line("unserialize %d %ld", ok ? 1 : 0, frames_run);
    return ok;
}
RETRO_API void retro_cheat_reset(void) {
    real.cheat_reset();
}
RETRO_API void retro_cheat_set(unsigned index, bool enabled, const char* code) {
    real.cheat_set(index, enabled, code);
}
RETRO_API bool retro_load_game(const retro_game_info* game) {
    return real.load_game(game);
}
RETRO_API bool retro_load_game_special(unsigned type, const retro_game_info* info, size_t count) {
    return real.load_game_special(type, info, count);
}
RETRO_API void retro_unload_game(void) {
    real.unload_game();
}
RETRO_API unsigned retro_get_region(void) {
    return real.get_region();
}
RETRO_API void* retro_get_memory_data(unsigned id) {
    return real.get_memory_data(id);
}
RETRO_API size_t retro_get_memory_size(unsigned id) {
    return real.get_memory_size(id);
}
