/*
 * Plays the front end to a libretro core so that tests can step it frame by frame and look at what
 * it handed over. The constructor opens the library, looks up its entry points, gives it the
 * callbacks and starts it; from then on each run calls back into the functions here, which record
 * the picture, the sound and the core's requests. The libretro callbacks carry no pointer to their
 * owner, so all of this lives in one global that the constructor resets: a process may hold only
 * one LoadedCore at a time.
 */
#include "loaded_core.h"

#include <libretro.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>
#include <stdexcept>

namespace linetrail::test_support {
namespace {

// A symbol looked up by name carries no type, so the compiler cannot check these signatures
// against the core; they have to match the declarations in libretro.h.
struct CoreApi {
    unsigned (*api_version)();
    void (*get_system_info)(retro_system_info*);
    void (*set_environment)(retro_environment_t);
    void (*set_video_refresh)(retro_video_refresh_t);
    void (*set_audio_sample)(retro_audio_sample_t);
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
    void (*set_input_poll)(retro_input_poll_t);
    void (*set_input_state)(retro_input_state_t);
    void (*init)();
    void (*deinit)();
    bool (*load_game)(const retro_game_info*);
    void (*unload_game)();
    void (*run)();
    void (*reset)();
    size_t (*serialize_size)();
    bool (*serialize)(void*, size_t);
    bool (*unserialize)(const void*, size_t);
};

// What the callbacks see: the one loaded core's.
struct Seen {
    CoreApi api{};
    // The core is given pointers into these strings, so they must stay unchanged while it is
    // loaded.
    CoreOptions options;
    Picture frame;
    int frames_run = 0;
    // Counts calls of the video callback, repeated frames included, where frames_run counts the
    // runs that returned.
    int frames_shown = 0;
    int shutdown_calls = 0;
    int geometry_calls = 0;
    unsigned geometry_width = 0;
    unsigned geometry_height = 0;
    // Overwritten by each batch: the size of the last one, not a sum.
    std::size_t audio_frames = 0;
    bool start_down = false;
    bool no_game = false;
    // The format libretro assumes until a core sets another, so a core that never asks can be told
    // from one that does.
    unsigned pixel_format = RETRO_PIXEL_FORMAT_0RGB1555;
    retro_keyboard_event_t key_event = nullptr;
};
Seen seen;

// The command decides what data points to, hence the casts. Returning false tells the core that
// the request is not supported.
bool environment(unsigned command, void* data) {
    switch (command) {
        case RETRO_ENVIRONMENT_GET_VARIABLE: {
            auto* variable = static_cast<retro_variable*>(data);
            if (std::strcmp(variable->key, "linetrail_run") == 0) {
                variable->value = seen.options.run.c_str();
                return true;
            }
            if (std::strcmp(variable->key, "linetrail_speed") == 0) {
                variable->value = seen.options.speed.c_str();
                return true;
            }
            return false;
        }
        case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
            seen.no_game = *static_cast<const bool*>(data);
            return true;
        case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
            seen.pixel_format = *static_cast<const retro_pixel_format*>(data);
            return true;
        case RETRO_ENVIRONMENT_SET_GEOMETRY: {
            const auto* geometry = static_cast<const retro_game_geometry*>(data);
            ++seen.geometry_calls;
            seen.geometry_width = geometry->base_width;
            seen.geometry_height = geometry->base_height;
            return true;
        }
        case RETRO_ENVIRONMENT_SHUTDOWN:
            ++seen.shutdown_calls;
            return true;
        case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
            seen.key_event = static_cast<const retro_keyboard_callback*>(data)->callback;
            return true;
        // Accepted without being kept: the option values come from seen.options whatever the core
        // declares.
        case RETRO_ENVIRONMENT_SET_VARIABLES:
        case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
            return true;
        default:
            return false;
    }
}

void video(const void* data, unsigned width, unsigned height, size_t pitch) {
    ++seen.frames_shown;
    // The frame is already counted, and the picture before it stays as the current one.
    if (data == nullptr) return;  // a frame repeated
    seen.frame.width = static_cast<int>(width);
    seen.frame.height = static_cast<int>(height);
    // Eight bits a channel and PNG colour type 2, plain RGB, which suits pixels stored without
    // their top byte.
    seen.frame.bit_depth = 8;
    seen.frame.colour_type = 2;
    seen.frame.pixels.resize(static_cast<std::size_t>(width) * height);
    for (unsigned y = 0; y < height; ++y) {
        // The pitch is in bytes and may be more than four times the width, so the row is found on
        // a byte pointer before the cast. With 640 pixels and a pitch of 2624, row 1 starts at
        // byte 2624, not 2560.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(data) + y * pitch);
        // The top byte of XRGB8888 is unused; left in, it could make equal pictures compare as
        // different.
        for (unsigned x = 0; x < width; ++x) seen.frame.pixels[y * width + x] = row[x] & 0xFFFFFFu;
    }
}

void audio_sample(std::int16_t, std::int16_t) {}

// Returning the full count tells the core that all its samples were taken.
size_t audio_batch(const std::int16_t*, size_t frames) {
    seen.audio_frames = frames;
    return frames;
}

// Nothing to fetch: run_frame sets the button before the core runs.
void input_poll() {}

// Only START on the first pad can be down; every other question gets 0.
std::int16_t input_state(unsigned port, unsigned device, unsigned, unsigned id) {
    return port == 0 && device == RETRO_DEVICE_JOYPAD && id == RETRO_DEVICE_ID_JOYPAD_START &&
           seen.start_down;
}

// The core's file opened as the platform's front ends open it: dlopen, or
// LoadLibrary for a DLL.
#ifdef _WIN32
void* open_core(const std::string& path) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr)
        throw std::runtime_error("LoadLibrary " + path + ": error " + std::to_string(GetLastError()));
    return reinterpret_cast<void*>(module);
}
void* symbol_of(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void close_core(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
}
#else
void* open_core(const std::string& path) {
    // RTLD_NOW resolves the core's undefined functions here, so a missing one fails the load
    // instead of a later call. RTLD_LOCAL keeps its symbols out of later lookups by other
    // libraries.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    return handle;
}
void* symbol_of(void* handle, const char* name) {
    return dlsym(handle, name);
}
void close_core(void* handle) {
    dlclose(handle);
}
#endif

// The type is deduced from the CoreApi field passed in, so the pointer is cast to just that
// field's signature.
template <typename Function>
void find(void* handle, const char* name, Function& function) {
    void* symbol = symbol_of(handle, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("the core has no ") + name);
    function = reinterpret_cast<Function>(symbol);
}

}  // namespace

LoadedCore::LoadedCore(const std::string& path, const CoreOptions& options) {
    handle_ = open_core(path);
    // Clears what an earlier core left behind. This and the options must come before
    // set_environment, since the core may ask for its variables as soon as it has that callback.
    seen = Seen{};
    seen.options = options;
    CoreApi& api = seen.api;
    find(handle_, "retro_api_version", api.api_version);
    find(handle_, "retro_get_system_info", api.get_system_info);
    find(handle_, "retro_set_environment", api.set_environment);
    find(handle_, "retro_set_video_refresh", api.set_video_refresh);
    find(handle_, "retro_set_audio_sample", api.set_audio_sample);
    find(handle_, "retro_set_audio_sample_batch", api.set_audio_sample_batch);
    find(handle_, "retro_set_input_poll", api.set_input_poll);
    find(handle_, "retro_set_input_state", api.set_input_state);
    find(handle_, "retro_init", api.init);
    find(handle_, "retro_deinit", api.deinit);
    find(handle_, "retro_load_game", api.load_game);
    find(handle_, "retro_unload_game", api.unload_game);
    find(handle_, "retro_run", api.run);
    find(handle_, "retro_reset", api.reset);
    find(handle_, "retro_serialize_size", api.serialize_size);
    find(handle_, "retro_serialize", api.serialize);
    find(handle_, "retro_unserialize", api.unserialize);
    if (api.api_version() != RETRO_API_VERSION) throw std::runtime_error("the core has another API version");
    // In the order the libretro API has front ends call them.
    api.set_environment(&environment);
    api.set_video_refresh(&video);
    api.set_audio_sample(&audio_sample);
    api.set_audio_sample_batch(&audio_batch);
    api.set_input_poll(&input_poll);
    api.set_input_state(&input_state);
    api.init();
    if (!api.load_game(nullptr)) throw std::runtime_error("the core refused to start with no game");
}

// Undoes the start in reverse. The library is closed last because the two calls before it run code
// inside it; the pointers in seen are dead from then until another core is loaded.
LoadedCore::~LoadedCore() {
    seen.api.unload_game();
    seen.api.deinit();
    close_core(handle_);
}

void LoadedCore::run_frame(bool start_down) {
    // Set before the run, as the core asks for the button during it. Each call sets it anew, so a
    // press lasts one frame.
    seen.start_down = start_down;
    seen.api.run();
    ++seen.frames_run;
}

void LoadedCore::run_frames(int count) {
    for (int i = 0; i < count; ++i) run_frame();
}

// Sends press and release together, between frames and with no character, so the core has to act
// on the event itself: no later run finds the key held.
void LoadedCore::press_key(unsigned retro_key, std::uint16_t modifiers) {
    if (seen.key_event == nullptr) throw std::runtime_error("the core asked for no keyboard");
    seen.key_event(true, retro_key, 0, modifiers);
    seen.key_event(false, retro_key, 0, modifiers);
}

int LoadedCore::frames_run() const {
    return seen.frames_run;
}
// Refers to the shared picture, which the next frame overwrites; copy it to keep it.
const Picture& LoadedCore::frame() const {
    return seen.frame;
}
int LoadedCore::frames_shown() const {
    return seen.frames_shown;
}
int LoadedCore::shutdown_calls() const {
    return seen.shutdown_calls;
}
int LoadedCore::geometry_calls() const {
    return seen.geometry_calls;
}
unsigned LoadedCore::geometry_width() const {
    return seen.geometry_width;
}
unsigned LoadedCore::geometry_height() const {
    return seen.geometry_height;
}
std::size_t LoadedCore::audio_frames_last() const {
    return seen.audio_frames;
}

std::vector<std::uint8_t> LoadedCore::serialize() {
    // The size is asked for at each save, and the buffer handed over is exactly that long.
    std::vector<std::uint8_t> bytes(seen.api.serialize_size());
    if (!seen.api.serialize(bytes.data(), bytes.size())) throw std::runtime_error("the core saved no state");
    return bytes;
}

// A refusal comes back as false instead of an exception, so tests can check for it.
bool LoadedCore::unserialize(const std::vector<std::uint8_t>& bytes) {
    return seen.api.unserialize(bytes.data(), bytes.size());
}

// The counts in seen are not cleared and go on across a reset.
void LoadedCore::reset() {
    seen.api.reset();
}

std::string LoadedCore::library_name() const {
    retro_system_info info{};
    seen.api.get_system_info(&info);
    // A std::string must not be built from a null pointer, so a missing name becomes an empty one.
    return info.library_name != nullptr ? info.library_name : "";
}

bool LoadedCore::supports_no_game() const {
    return seen.no_game;
}

unsigned LoadedCore::pixel_format() const {
    return seen.pixel_format;
}

}  // namespace linetrail::test_support
